#pragma once
// The device's vibration. The desktop has no motor, so a vibration is
// counted (tests read the count) and noted in the device log.
#include "platform/core/Engine.h"

namespace pg {

class Handheld : public EngineService {
  public:
    int vibrations = 0;  // since the engine started

    // One short vibration of the device, on the running engine.
    static void Vibrate();
};

}  // namespace pg
