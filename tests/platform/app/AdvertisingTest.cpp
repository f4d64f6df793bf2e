// The advertising service and the desktop's house adverts: reports reach
// the game only at the service-event step and never for a dropped advert;
// the banners' places; each mode of the house network; and the runtime's
// share: the game held while an advert is up, the advert taking the
// pointer and the back key, and the banner taking presses on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/OverlayKit.h"
#include "platform/app/Runtime.h"
#include "platform/app/ScriptedAdNetwork.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/data/DataError.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RecordingDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Advertising.h"
#include "platform/services/HouseAds.h"

namespace pg {
namespace {

using test::ScriptedAdNetwork;

// Every handler of an advert, noting what it heard.
void Listen(FullScreenAd& ad, std::vector<std::string>& heard) {
    for (AdEvent e : {AdEvent::Loaded, AdEvent::Shown, AdEvent::Closed, AdEvent::Clicked,
                      AdEvent::VideoCompleted}) {
        std::function<void()> note = [&heard, e] { heard.push_back(AdEventName(e)); };
        switch (e) {
            case AdEvent::Loaded:
                ad.OnLoaded = note;
                break;
            case AdEvent::Shown:
                ad.OnShown = note;
                break;
            case AdEvent::Closed:
                ad.OnClosed = note;
                break;
            case AdEvent::Clicked:
                ad.OnClicked = note;
                break;
            default:
                ad.OnVideoCompleted = note;
                break;
        }
    }
    ad.OnFailedToLoad = [&heard](const std::string& m) { heard.push_back("failed to load: " + m); };
    ad.OnFailedToShow = [&heard](const std::string& m) { heard.push_back("failed to show: " + m); };
}

TEST(Advertising, ReportsWaitForTheServiceEventStepAndADroppedAdvertHearsNothing) {
    Engine engine;
    Advertising& ads = engine.Get<Advertising>();
    auto owned = std::make_unique<ScriptedAdNetwork>();
    ScriptedAdNetwork& net = *owned;
    ads.SetNetwork(std::move(owned));
    net.onLoad = ScriptedAdNetwork::Answer::Fail;  // at once, inside the call

    // A failure handler that loads a fresh advert, as the advert manager does.
    std::vector<std::string> heard;
    std::shared_ptr<FullScreenAd> current;
    std::function<void()> loadFresh = [&] {
        current = ads.CreateFullScreenAd();
        current->OnFailedToLoad = [&](const std::string& m) {
            heard.push_back("failed: " + m);
            loadFresh();
        };
        current->Load(AdMode::Rewarded);
    };
    loadFresh();
    EXPECT_TRUE(heard.empty()) << "the network answered inside Load; the game hears it later";
    EXPECT_EQ(ads.Queued(), 1u);
    for (int step = 1; step <= 3; ++step) {
        ads.DeliverEvents();
        EXPECT_EQ(heard.size(), static_cast<size_t>(step))
            << "the handler's own load is answered at the next step, not inside this one";
        EXPECT_EQ(ads.Queued(), 1u);
    }
    EXPECT_EQ(net.deepest, 1) << "no call into the network from inside another";
    EXPECT_EQ(net.Count("load"), 4);
    EXPECT_EQ(net.Count("drop"), 3) << "each replaced advert was let go";

    // Whatever a dropped advert still reports goes nowhere.
    net.onLoad = ScriptedAdNetwork::Answer::Nothing;
    std::vector<std::string> late;
    auto kept = ads.CreateFullScreenAd();
    auto dropped = ads.CreateFullScreenAd();
    Listen(*kept, late);
    Listen(*dropped, late);
    net.Say(dropped->Id(), AdEvent::Loaded);
    net.Say(kept->Id(), AdEvent::Loaded);
    net.Say(dropped->Id(), AdEvent::Shown);
    dropped.reset();
    ads.DeliverEvents();
    EXPECT_EQ(late, (std::vector<std::string>{"loaded"}));
}

TEST(Advertising, BannersByPlaceAsBothNumberingsName) {
    Engine engine;
    Advertising& ads = engine.Get<Advertising>();
    // The default banner's positions are 1 top, 2 bottom; the queries' are 0
    // bottom, 1 top.
    ads.ShowDefaultBanner(BannerPosition::Top, "TesselBanner");
    EXPECT_TRUE(ads.BannerExists(BannerSlot::Top));
    EXPECT_FALSE(ads.BannerExists(BannerSlot::Bottom));
    ASSERT_EQ(ads.Banners().size(), 1u);
    EXPECT_EQ(ads.Banners()[0].tag, "TesselBanner");
    ads.ShowDefaultBanner(BannerPosition::Top, "TesselBanner");
    EXPECT_EQ(ads.Banners().size(), 1u) << "a banner replaces the one at its place";
    ads.ShowDefaultBanner(BannerPosition::Bottom, "TesselBanner");
    EXPECT_TRUE(ads.BannerExists(BannerSlot::Bottom));
    ads.RemoveBanner(BannerSlot::Top);
    EXPECT_FALSE(ads.BannerExists(BannerSlot::Top));
    EXPECT_TRUE(ads.BannerExists(BannerSlot::Bottom));
    ads.AddBanner(BannerType::Automatic, BannerSlot::Top);
    EXPECT_TRUE(ads.BannerExists(BannerSlot::Top));
    EXPECT_EQ(ads.BannersAdded(), 4);
}

// Plays one advert on the house network in steps of 1/8 s (exact in binary),
// showing it once loaded, presenting every step and pressing close each
// step once the advert has been up `closeAfter` seconds. What the game
// heard, each with the time it was delivered.
std::vector<std::string> PlayHouseAdvert(HouseAds::Mode mode, AdMode adMode,
                                         double closeAfter = 0) {
    Engine engine;
    Advertising& ads = engine.Get<Advertising>();
    ads.SetNetwork(std::make_unique<HouseAds>(mode));
    std::vector<std::string> heard;
    auto ad = ads.CreateFullScreenAd();
    Listen(*ad, heard);
    ad->Load(adMode);
    constexpr double kStep = 0.125;
    double now = 0, upSince = -1;
    bool asked = false;
    std::vector<std::string> out;
    for (int i = 0; i < 160; ++i) {
        now += kStep;
        ads.Tick(kStep);
        heard.clear();
        ads.DeliverEvents();
        for (const std::string& h : heard) {
            char line[96];
            std::snprintf(line, sizeof line, "%.3f %s", now, h.c_str());
            out.emplace_back(line);
            if (h == "loaded" && !asked) {
                asked = true;
                ad->Show();
            }
        }
        if (ads.Covering()) {
            if (upSince < 0) upSince = now;
            ads.ViewPresented();
            if (now - upSince >= closeAfter) ads.ViewClosePressed();
        }
    }
    return out;
}

TEST(HouseAds, EachModeLoadsShowsAndClosesAsItSays) {
    using M = HouseAds::Mode;
    struct Case {
        M mode;
        AdMode adMode;
        std::vector<std::string> heard;
    };
    // Loaded at 0.5 s and shown at once; its first drawn frame (that same
    // step) makes it shown, heard at the next step, and starts its 5 s
    // countdown. Close is pressed every step, so it closes as soon as it can.
    const Case cases[] = {
        {M::Normal,
         AdMode::Rewarded,
         {"0.500 loaded", "0.625 shown", "5.500 video completed", "5.625 closed"}},
        {M::Normal, AdMode::FullScreen, {"0.500 loaded", "0.625 shown", "5.625 closed"}},
        {M::Normal, AdMode::Automatic, {"0.500 loaded", "0.625 shown", "5.625 closed"}},
        {M::NoFill, AdMode::Rewarded, {"0.500 failed to load: no fill"}},
        {M::FailShow,
         AdMode::Rewarded,
         {"0.500 loaded", "0.625 failed to show: the advert could not be shown"}},
        {M::Slow,
         AdMode::Video,
         {"5.000 loaded", "5.125 shown", "10.000 video completed", "10.125 closed"}},
        {M::CloseEarly, AdMode::Rewarded, {"0.500 loaded", "0.625 shown", "2.500 closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(HouseAds::ModeName(c.mode)) + " mode " +
                     std::to_string(static_cast<int>(c.adMode)));
        EXPECT_EQ(PlayHouseAdvert(c.mode, c.adMode), c.heard);
    }
}

TEST(HouseAds, OneAdvertOnScreenAtATimeEachShownOnce) {
    Engine engine;
    Advertising& ads = engine.Get<Advertising>();
    ads.SetNetwork(std::make_unique<HouseAds>());
    std::vector<std::string> heard;
    auto first = ads.CreateFullScreenAd();
    auto second = ads.CreateFullScreenAd();
    Listen(*first, heard);
    Listen(*second, heard);
    first->Show();
    ads.DeliverEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"failed to show: not loaded"}));
    first->Load(AdMode::Rewarded);
    second->Load(AdMode::Rewarded);
    ads.Tick(HouseAds::kLoadSeconds);
    first->Show();
    second->Show();
    first->Show();
    heard.clear();
    ads.DeliverEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "loaded",
                                               "failed to show: another advert is on screen",
                                               "failed to show: not loaded"}))
        << "an advert that was put up is spent";
    ASSERT_TRUE(ads.Covering());
    EXPECT_EQ(ads.View()->ad, first->Id());
}

// The adverts and the overlays' looks are the game's data: broken files
// name the file and the field, and the shipped ones load whole.
TEST(HouseAds, CreativesAndOverlayLooksAreCheckedData) {
    struct Case {
        const char* text;
        const char* error;
    };
    const std::string file = "ads/house.json";
    for (const Case& c : std::vector<Case>{
             {R"({"creatives": []})", "ads/house.json: /creatives: expected at least one advert"},
             {R"({"creatives": [{"art": "a", "headline": "H", "tagline": "t"}]})",
              "ads/house.json: /creatives/0: missing key 'action'"},
             {R"({"creatives": [{"art": 3, "headline": "H", "tagline": "t", "action": "A"}]})",
              "ads/house.json: /creatives/0/art: expected a string"},
             {R"({"creative": []})", "ads/house.json: /creative"},
         }) {
        try {
            HouseAds::ParseCreatives(c.text, file);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << e.what() << "\n  wanted: " << c.error;
        }
    }
    const std::string overlays = "ui/overlays.json";
    try {
        OverlayLooks::Parse(R"({"advert": {"banner": "b", "bannerText": "t", "action": "a",
                                           "close": "c", "timer": "t"},
                                "checkout": {"panel": "p", "buy": "b"}})",
                            overlays);
        ADD_FAILURE() << "a checkout with no cancel button was taken";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("ui/overlays.json: /checkout: missing key 'cancel'"),
                  std::string::npos)
            << e.what();
    }

    Assets::SetRoots({PG_ASSETS_DIR});
    std::string text;
    ASSERT_TRUE(Assets::Read(HouseAds::kCreativesFile, text));
    const auto creatives = HouseAds::ParseCreatives(text, HouseAds::kCreativesFile);
    for (const auto& ad : creatives)
        EXPECT_TRUE(Assets::Find("sprites/" + ad.art + ".svg")) << ad.art << " has no sprite";
    ASSERT_TRUE(Assets::Read(OverlayLooks::kFile, text));
    const OverlayLooks looks = OverlayLooks::Parse(text, OverlayLooks::kFile);
    for (const std::string& sprite :
         {looks.advert.banner, looks.advert.action, looks.advert.close, looks.advert.timer,
          looks.checkout.panel, looks.checkout.buy, looks.checkout.cancel})
        EXPECT_TRUE(Assets::Find("sprites/" + sprite + ".svg")) << sprite << " has no sprite";
}

// A runtime over the headless back end, on the house network.
struct AdRuntime : ::testing::Test {
    test::RecordingDevice* device = new test::RecordingDevice;  // owned by the back end
    HeadlessBackend backend{720, 1280, std::unique_ptr<RenderDevice>(device)};
    Runtime runtime{backend};
    Advertising& ads = runtime.engine().Get<Advertising>();
    std::shared_ptr<FullScreenAd> ad;
    std::vector<std::string> heard;
    static constexpr double kFrame = 0.125;

    void SetUp() override {
        Assets::SetRoots({std::string(PG_TEST_DIR) + "/platform/app/fixtures", PG_ASSETS_DIR});
        runtime.Boot("Adverts");
        ad = ads.CreateFullScreenAd();
        Listen(*ad, heard);
    }
    void Frame() { runtime.Frame(kFrame); }
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) Frame();
    }
    // An advert loaded and put up, with its first frame drawn.
    void PutUp() {
        ad->Load(AdMode::Rewarded);
        Frames(HouseAds::kLoadSeconds);
        Frame();
        ASSERT_EQ(heard, (std::vector<std::string>{"loaded"}));
        heard.clear();
        ad->Show();
        Frame();
        ASSERT_TRUE(runtime.Held());
    }
    glm::vec2 Centre(const ClipRect& r) const {
        // Input is in output pixels from the bottom.
        return {r.x + r.w / 2.0f, 1280 - (r.y + r.h / 2.0f)};
    }
    void Tap(glm::vec2 at) {
        backend.PointerDown(at);
        backend.PointerUp(at);
        Frame();
    }
};

TEST_F(AdRuntime, TheGameIsHeldWhileAnAdvertIsUpAndHearsItAllOnceItCloses) {
    PutUp();
    const TimeState before = runtime.engine().time;
    EXPECT_TRUE(runtime.engine().Get<AudioSystem>().paused()) << "held as on focus loss";

    // The back key and a tap on the close button do nothing while the
    // countdown runs; a tap elsewhere is a click.
    backend.Back();
    Frame();
    Tap(Centre(AdOverlay::CloseButtonRect(CurrentScreen())));
    Tap({360, 640});
    ASSERT_TRUE(ads.Covering());
    EXPECT_FALSE(ads.View()->closable);
    Frames(HouseAds::kCountdownSeconds);
    ASSERT_TRUE(ads.View()->closable);
    EXPECT_EQ(runtime.engine().time.frameCount, before.frameCount) << "no frame of the game ran";
    EXPECT_DOUBLE_EQ(runtime.engine().time.unscaledTime, before.unscaledTime);
    EXPECT_TRUE(heard.empty()) << "delivered at the game's next service-event step";

    backend.Back();
    Frame();
    EXPECT_FALSE(ads.Covering());
    EXPECT_FALSE(runtime.Held());
    EXPECT_FALSE(runtime.engine().Get<AudioSystem>().paused());
    EXPECT_EQ(runtime.engine().time.frameCount, before.frameCount + 1)
        << "the frame the advert closed in runs the game";
    EXPECT_EQ(heard, (std::vector<std::string>{"shown", "clicked", "video completed", "closed"}));
    EXPECT_FALSE(runtime.engine().Get<Input>().GetKeyUp(KeyCode::Escape))
        << "the back key that closed the advert is not the game's";
}

// A full-screen advert hides the whole game: while it is up only the advert
// is drawn; the game shows again the frame it closes.
TEST_F(AdRuntime, TheGameIsNotDrawnUnderAFullScreenAdvert) {
    GameObject* egg = runtime.engine().CreateObject("egg");
    auto* sprite = egg->AddComponent<SpriteRenderer>();
    sprite->sprite = "egg_white";
    sprite->size = {1, 1};
    Frame();
    ASSERT_NE(device->Find("egg_white"), nullptr);
    PutUp();
    for (int i = 0; i < 3; ++i) {
        device->Reset();
        Frame();
        EXPECT_EQ(device->Find("egg_white"), nullptr);
        EXPECT_FALSE(device->fills.empty()) << "the advert is drawn";
    }
    Frames(HouseAds::kCountdownSeconds + kFrame);
    backend.Back();
    device->Reset();
    Frame();
    ASSERT_FALSE(ads.Covering());
    EXPECT_NE(device->Find("egg_white"), nullptr);
}

TEST_F(AdRuntime, TheCloseButtonClosesOnceItIsUpAndOnlyWhenTheTapStaysOnIt) {
    PutUp();
    Frames(HouseAds::kCountdownSeconds + kFrame);
    ASSERT_TRUE(ads.View()->closable);
    const glm::vec2 close = Centre(AdOverlay::CloseButtonRect(CurrentScreen()));
    backend.PointerDown(close);
    backend.PointerUp({360, 640});  // slid off: neither a close nor a click
    Frame();
    EXPECT_TRUE(ads.Covering());
    Tap(close);
    EXPECT_FALSE(ads.Covering());
    EXPECT_EQ(heard, (std::vector<std::string>{"shown", "video completed", "closed"}));
}

TEST_F(AdRuntime, AFingerTheAdvertCoveredIsLiftedForTheGameAsItReturns) {
    Input& input = runtime.engine().Get<Input>();
    backend.PointerDown({200, 300}, 3);
    backend.PointerMove({220, 320}, 3);
    Frame();
    ASSERT_EQ(input.Touches().size(), 1u);
    PutUp();
    backend.PointerUp({400, 400}, 3);  // lifted while the advert is up: the advert's
    backend.PointerDown({500, 500}, 4);
    Frames(HouseAds::kCountdownSeconds + kFrame);
    backend.Back();
    Frame();
    ASSERT_FALSE(ads.Covering());
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].fingerId, 3);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended) << "where the game last saw it";
    EXPECT_EQ(input.Touches()[0].position, glm::vec2(220, 320));
    Frame();
    EXPECT_TRUE(input.Touches().empty())
        << "the finger pressed during the advert is not the game's";
}

TEST_F(AdRuntime, APressOnTheBannerIsTheBannersAndOneBelowIsTheGames) {
    ads.ShowDefaultBanner(BannerPosition::Top, "TesselBanner");
    const ClipRect strip = AdOverlay::BannerRect(BannerSlot::Top, CurrentScreen());
    EXPECT_EQ(strip.y, 0);
    EXPECT_EQ(strip.h, 100) << "100 canvas units at a 720-wide output";
    Input& input = runtime.engine().Get<Input>();
    backend.PointerDown(Centre(strip));
    Frame();
    EXPECT_FALSE(input.PointerHeld());
    backend.PointerMove({360, 640});  // the banner's finger stays the banner's
    backend.PointerUp({360, 640});
    Frame();
    EXPECT_FALSE(input.PointerReleased());
    backend.PointerDown({360, 640});
    Frame();
    EXPECT_TRUE(input.PointerPressed());
}

}  // namespace
}  // namespace pg
