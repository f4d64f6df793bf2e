#pragma once
// Steers the ship the way a careful player would: the finger stays down and
// drags the ship under the formation, away from what is falling or diving at
// it, and over items and coins. It only injects pointer input, like a player.
#include <cstdint>
#include <glm/glm.hpp>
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
    void Gather(Engine& engine, float dt);
    float Cost(glm::vec2 p, glm::vec2 from) const;
    glm::vec2 VelocityOf(uint32_t slot, glm::vec2 now, float dt);

    HeadlessBackend& backend_;
    bool pressed_ = false;
    glm::vec2 finger_{0, 0};  // world point under the finger
    std::vector<Body> threats_;
    std::vector<Body> pickups_;
    std::vector<glm::vec2> targets_;
    // Last seen position by object slot, for velocity estimates.
    std::vector<glm::vec2> lastPosition_;
    std::vector<uint64_t> lastSeen_;
    uint64_t frame_ = 0;
};

}  // namespace pg
