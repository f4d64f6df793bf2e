#pragma once
// How a play ended, as the game reports it; read by the simulator.
#include <string>

#include "platform/core/Engine.h"

namespace pg {

struct PlayOutcome : EngineService {
    std::string value = "none";  // "victory", "defeat", or none yet
    int score = 0;
    int coins = 0;
    float time = 0;
};

}  // namespace pg
