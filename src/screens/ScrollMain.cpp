/*
 * Places the map's view once, from the saved progress, and then hands scrolling back to the player
 * by restoring inertia.
 */
#include "screens/ScrollMain.h"

#include "platform/core/GameObject.h"
#include "screens/MapCalls.h"
#include "screens/SelectLevel.h"

namespace pg {

float ScrollMain::ScrollFor(int levelsDone) {
    if (levelsDone <= 2) return -1;
    // 3 levels won give 2 / 23, about 0.087; all 23 give 22 / 23, so the result stays below 1.
    return static_cast<float>(levelsDone - 1) / static_cast<float>(SelectLevel::kLevels);
}

void ScrollMain::Start() {
    if (!scroll) scroll = gameObject()->GetComponent<ScrollView>();
    if (scroll) scroll->inertia = false;
    MapCalls::showMyBanner();
}

void ScrollMain::Update() {
    if (!LerpV) return;
    if (!scroll) {
        LerpV = false;
        return;
    }
    const float at = ScrollFor(SelectLevel::LevelsDone());
    if (at >= 0) {
        scroll->verticalNormalizedPosition = at;
        scroll->ApplyToContent();
    }
    LerpV = false;
    scroll->inertia = true;
}

}  // namespace pg
