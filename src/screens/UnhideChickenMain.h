#pragma once
// The home screen's behaviour. For now only its shared flag exists: the
// hazards read it to shake the device when the ship is hit. The home screen
// fills this class in.
#include <cstdint>

#include "platform/core/Behaviour.h"

namespace pg {

class UnhideChickenMain : public Behaviour {
  public:
    // 1: vibrate when the ship is hit. The home screen sets it each time it
    // starts and its switch changes it; 0 until then.
    inline static int32_t CheckVibrate = 0;
};

}  // namespace pg
