// The banners reload when the screen turns between portrait and landscape
// left, and on no other turn; a plugin that started not knowing how the
// device was held never reloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "economy/BannerOrientationPlugin.h"
#include "platform/render/Camera.h"

namespace pg::test {
namespace {

using Banners = AdsFixture;
using S = ScreenOrientation;
using D = DeviceOrientation;

TEST_F(Banners, ReloadOnlyOnTurnsBetweenPortraitAndLandscapeLeft) {
    struct Case {
        const char* what;
        D held;                  // as the device reports it when the plugin starts
        S screen;                // the screen then
        std::vector<S> turns;    // the screen, a frame each
        std::vector<int> added;  // banners added after each turn
    };
    const Case cases[] = {
        {"upside down and landscape right are neither",
         D::Portrait,
         S::Portrait,
         {S::PortraitUpsideDown, S::LandscapeRight, S::AutoRotation, S::Portrait},
         {0, 0, 0, 0}},
        {"to landscape left and back",
         D::Portrait,
         S::Portrait,
         {S::LandscapeLeft, S::LandscapeLeft, S::Portrait, S::PortraitUpsideDown},
         {2, 2, 4, 4}},
        {"started in landscape",
         D::LandscapeLeft,
         S::LandscapeLeft,
         {S::LandscapeLeft, S::Portrait},
         {0, 2}},
        {"started lying flat", D::FaceUp, S::Portrait, {S::LandscapeLeft, S::Portrait}, {0, 0}},
        {"started landscape right",
         D::LandscapeRight,
         S::LandscapeRight,
         {S::LandscapeLeft, S::Portrait},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenState& screen = CurrentScreen();
        screen.deviceOrientationSet = c.held;
        screen.orientationSet = c.screen;
        Load("AdsBench");
        Step();
        auto* plugin = Ads()->GetComponent<BannerOrientationPlugin>();
        ASSERT_NE(plugin, nullptr);
        Advertising& ads = engine.Get<Advertising>();
        ads.ShowDefaultBanner(BannerPosition::Top, "TesselBanner");
        ads.ShowDefaultBanner(BannerPosition::Bottom, "TesselBanner");
        const int start = ads.BannersAdded();
        std::vector<int> added;
        for (S turn : c.turns) {
            screen.orientationSet = turn;
            Step();
            added.push_back(ads.BannersAdded() - start);
        }
        EXPECT_EQ(added, c.added);
        EXPECT_TRUE(ads.BannerExists(BannerSlot::Top) && ads.BannerExists(BannerSlot::Bottom));
        // The next case starts a plugin of its own.
        Engine::Current().Destroy(Ads()->gameObject());
        ads.RemoveBanner(BannerSlot::Top);
        ads.RemoveBanner(BannerSlot::Bottom);
        Step();
    }
}

}  // namespace
}  // namespace pg::test
