/*
 * Records each vibration and turns the time left of the latest one into an offset for the view.
 */
#include "platform/services/Handheld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace pg {

void Handheld::Vibrate() {
    Engine& engine = Engine::Current();
    Handheld& device = engine.Get<Handheld>();
    ++device.vibrations;
    device.shakeUntil = engine.time.unscaledTime + kShakeSeconds;
    DeviceLog().debug("device: vibrate");
}

glm::vec2 Handheld::ShakeOffset(double now) const {
    // The share of the shake still to come: with shakeUntil 10.25, a `now` of 10.125 gives 0.5 and
    // a reach of 0.04.
    const double left = (shakeUntil - now) / kShakeSeconds;
    if (!(left > 0)) return {0, 0};
    const float reach = kShakeReach * static_cast<float>(std::min(left, 1.0));
    // Two quick, unrelated wobbles read as a rattle rather than a sway.
    return {reach * static_cast<float>(std::sin(now * 97.0)),
            reach * static_cast<float>(std::cos(now * 83.0))};
}

}  // namespace pg
