#pragma once
// The device's vibration. The desktop has no motor: a vibration shakes the
// drawn view for a moment instead (the world itself does not move), is
// counted (tests read the count) and noted in the device log.
#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace pg {

class Handheld : public EngineService {
  public:
    static constexpr double kShakeSeconds = 0.25;
    static constexpr float kShakeReach = 0.08f;  // world units at the start

    int vibrations = 0;      // since the engine started
    double shakeUntil = -1;  // real time the shake ends

    // One short vibration of the device, on the running engine.
    static void Vibrate();
    // Where the view is moved at real time `now`: fading from kShakeReach
    // to nothing over the shake, and exactly nothing outside one. It draws
    // no random numbers, so drawing never shifts a stream.
    glm::vec2 ShakeOffset(double now) const;
};

}  // namespace pg
