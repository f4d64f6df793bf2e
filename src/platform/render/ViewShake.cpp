/*
 * Kick stores a shake's end, length and reach, and Offset works out the displacement from these
 * alone, so nothing is updated between frames. Both need times from the same clock, here
 * unscaledTime.
 */
#include "platform/render/ViewShake.h"

#include <algorithm>
#include <cmath>

namespace pg {

void ViewShakeState::Kick(double now, double length, float distance) {
    if (length <= 0 || distance <= 0) return;
    if (now < until && seconds > 0) {
        const double left = (until - now) / seconds;
        // Weighs the new shake against what is left: a reach of 0.2 at half time counts as 0.1, so
        // 0.15 replaces it.
        if (reach * static_cast<float>(left) > distance) return;
    }
    until = now + length;
    seconds = length;
    reach = distance;
}

glm::vec2 ViewShakeState::Offset(double now) const {
    const double left = seconds > 0 ? (until - now) / seconds : 0;
    if (!(left > 0)) return {0, 0};
    // Squared, so the blow lands hard and settles quickly.
    const float k = reach * static_cast<float>(std::min(left, 1.0) * std::min(left, 1.0));
    return {k * static_cast<float>(std::sin(now * 71.0)),
            k * static_cast<float>(std::cos(now * 59.0 + 0.7))};
}

void ViewShake::OnLoaded() {
    Engine::Current().Get<ViewShakeState>();
}

void ViewShake::OnEnable() {
    Engine& e = Engine::Current();
    e.Get<ViewShakeState>().Kick(e.time.unscaledTime, seconds, reach);
}

}  // namespace pg
