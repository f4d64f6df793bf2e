#pragma once
// The device's own settings the game touches: the screen's sleep time-out.
// The runtime hands changes on to the back end.
#include "platform/core/Engine.h"

namespace pg {

class Device : public EngineService {
  public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    // Seconds before the screen dims, or one of the two values above.
    int sleepTimeout = SystemSetting;

    static void SetSleepTimeout(int timeout) {
        Engine::Current().Get<Device>().sleepTimeout = timeout;
    }
};

}  // namespace pg
