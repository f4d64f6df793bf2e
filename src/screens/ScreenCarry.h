#pragma once
// What the screens carry across scene loads (the defeat panel's and the
// prize wheel's flags), stored by the running engine, so a new game starts
// with each at its start value and two engines never share one.
#include <cstdint>

#include "platform/core/Engine.h"

namespace pg {

struct ScreenCarry : EngineService {
    int32_t isTakeHeath = 0;       // Defeat::isTakeHeath()
    int32_t checkFreeSpinInt = 0;  // SpinWheel::checkFreeSpinInt()
    bool cutShortSettled = false;  // SpinWheel::cutShortSettled()
};

}  // namespace pg
