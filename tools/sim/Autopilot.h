#pragma once
// Steers the ship the way a careful player would: the finger stays down and
// drags the ship under what it shoots at (the boss when one is up, else the
// nearest of the flock), away from where eggs, bullets and diving chickens
// are about to be, and over items and coins. It sees only what the screen
// shows (where each visible object is and how it moves from frame to frame)
// and only injects pointer input, like a player.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace pg {

class Engine;
class HeadlessBackend;

class Autopilot {
  public:
    explicit Autopilot(HeadlessBackend& backend);
    // Chooses where the finger goes this frame; call before each frame.
    void Steer(Engine& engine, float dt);
    // Takes the finger off the screen, for a frame it leaves to another
    // (scripted taps); the next Steer puts it back on the ship.
    void Lift();

  private:
    struct Body {
        glm::vec2 position;
        glm::vec2 velocity;
        float radius;
    };
    void Gather(Engine& engine, float dt, glm::vec2 ship);
    float Cost(glm::vec2 p, glm::vec2 from) const;
    glm::vec2 VelocityOf(uint32_t slot, glm::vec2 now, float dt);

    HeadlessBackend& backend_;
    bool pressed_ = false;
    glm::vec2 finger_{0, 0};  // world point under the finger
    std::vector<Body> threats_;
    std::vector<Body> pickups_;
    std::optional<float> aimX_;  // where the ship's shots should go up
    float aimWeight_ = 0;
    // Last seen position by object slot, for velocity estimates.
    std::vector<glm::vec2> lastPosition_;
    std::vector<uint64_t> lastSeen_;
    uint64_t frame_ = 0;
};

}  // namespace pg
