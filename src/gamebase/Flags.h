#pragma once
// The two flags a screen sets and play reads. Each lives here, below every
// game folder, and the screen that owns it inherits it, so the screens name
// it as they always have (PlayScenes::CheckPaused,
// UnhideChickenMain::CheckVibrate) while the ship and the hazards read it
// without knowing any screen.
#include <cstdint>

namespace pg {

struct PauseFlag {
    // 1 while the level is paused; set by the pause and resume, read by the
    // ship's touch handling. Survives scene loads.
    inline static int32_t CheckPaused = 0;
};

struct VibrateFlag {
    // 1: vibrate when the ship is hit. Set each time the home screen starts
    // and by its switch; never saved. 0 until then.
    inline static int32_t CheckVibrate = 0;
};

}  // namespace pg
