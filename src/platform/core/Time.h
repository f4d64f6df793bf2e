#pragma once
// Game time follows the time scale; real time does not. The frame's delta is
// capped so a stall never turns into a burst of physics steps.
#include <cstdint>

namespace pg {

struct TimeState {
    static constexpr double kMaxDelta = 1.0 / 3.0;

    double time = 0;              // game seconds since start
    double unscaledTime = 0;      // real seconds since start
    double fixedTime = 0;         // game time of the last physics step
    float deltaTime = 0;          // this frame's game delta
    float unscaledDeltaTime = 0;  // this frame's real delta
    double fixedDeltaTime = 0.02;
    float timeScale = 1;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    double accumulator = 0;

    // Starts a frame: advances the clocks by a real delta.
    void BeginFrame(double realDelta);
    // True while another physics step is due this frame; advances fixed time.
    bool TakeFixedStep();
};

// Read access for behaviours, on the running engine.
namespace Time {
float deltaTime();  // the fixed step inside FixedUpdate
float unscaledDeltaTime();
float time();
float realtimeSinceStartup();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
uint64_t frameCount();
}  // namespace Time

}  // namespace pg
