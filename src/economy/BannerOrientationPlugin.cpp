/*
 * Remembers the last orientation as a name and, when the screen turns between portrait and
 * landscape, rebuilds the banners that exist.
 */
#include "economy/BannerOrientationPlugin.h"

#include <cstring>

#include "platform/render/Camera.h"
#include "platform/services/Advertising.h"

namespace pg {

void BannerOrientationPlugin::Start() {
    // Other device orientations leave currentOrientation as it was.
    switch (CurrentScreen().DeviceOrientationNow()) {
        case DeviceOrientation::LandscapeLeft:
            currentOrientation = "Landscape";
            break;
        case DeviceOrientation::Portrait:
            currentOrientation = "Portrait";
            break;
        default:
            break;
    }
}

void BannerOrientationPlugin::Update() {
    const char* name = OrientationName(CurrentScreen().Orientation());
    // A change counts only from one known name to the other, so with any other stored value
    // nothing is reloaded.
    const bool toLandscape =
        std::strcmp(name, "Landscape") == 0 && currentOrientation == "Portrait";
    const bool toPortrait = std::strcmp(name, "Portrait") == 0 && currentOrientation == "Landscape";
    if (!toLandscape && !toPortrait) return;
    // Stored before the reload, so one turn rebuilds the banners once, not every frame.
    currentOrientation = name;
    reloadBanners();
}

void BannerOrientationPlugin::reloadBanners() {
    Advertising& ads = Advertising::GetInstance();
    for (BannerSlot slot : {BannerSlot::Bottom, BannerSlot::Top}) {
        if (!ads.BannerExists(slot)) continue;
        ads.RemoveBanner(slot);
        ads.AddBanner(BannerType::Automatic, slot);
    }
}

}  // namespace pg
