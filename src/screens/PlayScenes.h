#pragma once
// The pause panel's behaviour. For now only its shared flag exists: the ship
// reads it to keep the game frozen when a release ends a press on the pause
// button. The panel itself fills this class in.
#include <cstdint>

#include "platform/core/Behaviour.h"

namespace pg {

class PlayScenes : public Behaviour {
  public:
    // 1 while the level is paused. Survives scene loads.
    inline static int32_t CheckPaused = 0;
};

}  // namespace pg
