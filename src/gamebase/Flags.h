#pragma once
// The two flags a screen sets and play reads. Each lives here, below every
// game folder, and the screen that owns it inherits it, so the screens name
// it as they always have (PlayScenes::CheckPaused(),
// UnhideChickenMain::CheckVibrate()) while the ship and the hazards read it
// without knowing any screen. Their storage belongs to the running engine:
// a new game starts with both at 0, and two engines never share them.
#include <cstdint>

#include "platform/core/Engine.h"

namespace pg {

struct ScreenFlags : EngineService {
    int32_t checkPaused = 0;
    int32_t checkVibrate = 0;
};

struct PauseFlag {
    // 1 while the level is paused; set by the pause and resume, read by the
    // ship's touch handling. Survives scene loads.
    static int32_t& CheckPaused() { return Engine::Current().Get<ScreenFlags>().checkPaused; }
};

struct VibrateFlag {
    // 1: vibrate when the ship is hit. Set each time the home screen starts
    // and by its switch; never saved. 0 until then.
    static int32_t& CheckVibrate() { return Engine::Current().Get<ScreenFlags>().checkVibrate; }
};

}  // namespace pg
