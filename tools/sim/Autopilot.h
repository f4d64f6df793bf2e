#pragma once
// Steers the ship the way a careful player would: the finger stays down and
// drags the ship under what it shoots at (the boss when one is up, else the
// nearest of the flock), along a way clear of where eggs, bullets and diving
// chickens will be over the next second, and over items and coins. It sees
// only what the screen shows (where each visible object is and how it moves
// from frame to frame) and only injects pointer input, like a player.
#include <array>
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

    // The places the ship may be planned at: a grid over the lower screen,
    // and moments a step apart over the next second or so.
    static constexpr int kColumns = 33, kRows = 12, kSteps = 24;
    static constexpr int kCells = kColumns * kRows;

  private:
    struct Body {
        glm::vec2 position;
        glm::vec2 velocity;
        float radius;
        glm::vec2 accel{0, 0};  // a dive curves; a bullet flies straight
    };
    void Gather(Engine& engine, float dt, glm::vec2 ship);
    // Fills danger_ with what each cell costs at each step.
    void Weigh();
    // The cell to make for next: the first step of the cheapest way.
    glm::vec2 Plan(glm::vec2 from);
    // Velocity and acceleration from where the slot's object was the last
    // frames it was seen.
    void MotionOf(uint32_t slot, glm::vec2 now, float dt, glm::vec2& velocity, glm::vec2& accel);

    HeadlessBackend& backend_;
    bool pressed_ = false;
    glm::vec2 finger_{0, 0};  // world point under the finger
    std::vector<Body> threats_;
    std::vector<Body> pickups_;
    std::optional<float> aimX_;  // where the ship's shots should go up
    float aimWeight_ = 0;
    std::vector<float> danger_;      // [step][cell]
    std::vector<float> value_;       // the cheapest way on from [step][cell]
    std::vector<glm::ivec2> moves_;  // cell offsets one step can cover
    // Last seen position, velocity and acceleration by object slot.
    std::vector<glm::vec2> lastPosition_;
    std::vector<glm::vec2> lastVelocity_;
    std::vector<glm::vec2> lastAccel_;
    std::vector<uint8_t> hasVelocity_;  // the last velocity came from two sightings
    std::vector<uint64_t> lastSeen_;
    uint64_t frame_ = 0;
};

}  // namespace pg
