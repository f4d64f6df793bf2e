/*
 * Advances the engine's clocks once a frame and hands out fixed physics steps from an accumulator.
 * BeginFrame adds the capped, scaled delta to game time and to the accumulator, which
 * TakeFixedStep then drains one step per call until it returns false. The functions in Time read
 * the current engine's state, and deltaTime and time switch to the fixed clock while inFixedStep
 * is set.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace pg {

void TimeState::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frameCount;
    unscaledDeltaTime = static_cast<float>(realDelta);
    unscaledTime += realDelta;
    // The cap comes before the scale: a 2 s stall at scale 0.5 adds 1/6 s of game time, while
    // unscaledTime gains the full 2 s.
    const double scaled = std::min(realDelta, kMaxDelta) * timeScale;
    deltaTime = static_cast<float>(scaled);
    time += scaled;
    accumulator += scaled;
}

bool TimeState::TakeFixedStep() {
    // A small tolerance keeps float rounding from dropping a step that is due.
    if (timeScale <= 0 || accumulator + 1e-9 < fixedDeltaTime) return false;
    // The remainder carries over: 0.05 s yields two steps of 0.02 and keeps 0.01.
    accumulator -= fixedDeltaTime;
    // A step let through by the tolerance can leave a tiny negative rest.
    if (accumulator < 0) accumulator = 0;
    fixedTime += fixedDeltaTime;
    return true;
}

namespace Time {
float deltaTime() {
    const TimeState& t = Engine::Current().time;
    return t.inFixedStep ? static_cast<float>(t.fixedDeltaTime) : t.deltaTime;
}
float unscaledDeltaTime() {
    return Engine::Current().time.unscaledDeltaTime;
}
float time() {
    const TimeState& t = Engine::Current().time;
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float realtimeSinceStartup() {
    return static_cast<float>(Engine::Current().time.unscaledTime);
}
float fixedDeltaTime() {
    return static_cast<float>(Engine::Current().time.fixedDeltaTime);
}
float timeScale() {
    return Engine::Current().time.timeScale;
}
void SetTimeScale(float scale) {
    Engine::Current().time.timeScale = std::max(0.0f, scale);
}
uint64_t frameCount() {
    return Engine::Current().time.frameCount;
}
}  // namespace Time

}  // namespace pg
