#pragma once
// Reloads the banners when the screen turns between portrait and landscape
// (left), the two orientations the banners are laid out for. Once it has
// started without knowing either (a device lying flat), it never reloads.
#include <string>

#include "platform/core/Behaviour.h"

namespace pg {

class BannerOrientationPlugin : public Behaviour {
  public:
    std::string currentOrientation = "Unknown";  // then "Portrait" or "Landscape"

    void Fields(FieldVisitor& v) override { v("currentOrientation", currentOrientation); }
    void Methods(MethodTable& m) override {
        m.Add("reloadBanners", &BannerOrientationPlugin::reloadBanners);
    }

    void Start() override;
    void Update() override;
    void reloadBanners();
};

}  // namespace pg
