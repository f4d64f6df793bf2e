// The home screen "Main" as the game ships it: the endless lock, the chicken
// parade, the gold label, the vibration switch, the buttons' screens, modes
// and analytics, the settings popup, the quit dialog, and a fresh install's
// sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "economy/Analytics.h"
#include "economy/DataManager.h"
#include "economy/Purchaser.h"
#include "gamebase/SceneNames.h"
#include "levelplay/GameFixture.h"
#include "platform/anim/Animator.h"
#include "platform/app/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Camera.h"
#include "platform/services/AnalyticsFile.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/Main.h"
#include "screens/PanelAds.h"
#include "screens/UnhideChickenMain.h"

namespace pg::test {
namespace {

constexpr const char* kMainGroup = "/Canvas_Home/MainGroup";
constexpr const char* kQuitDialog = "/Canvas_Exit/panel_Exit";

// Drives the real home scene through simulated touches and key presses. Advert requests are
// diverted into adRequests and log lines are captured, so a test can check what the screen asked
// for as well as what it shows.
struct Home : GameFixture {
    std::vector<std::string> adRequests;

    void SetUp() override {
        GameFixture::SetUp();
        // The recorder holds a pointer to this fixture and appends the request names in order.
        // With toMediator off below, a request ends as a string here and no advert is run.
        engine.Get<PanelAds>().requester = [this](const std::string& r) {
            adRequests.push_back(r);
        };
        engine.Get<PanelAds>().toMediator = false;
        CaptureLog(true);
        // The captured lines are cleared here and again in TearDown, so a search of the log finds
        // lines from the current test alone.
        ClearCapturedLog();
    }
    void TearDown() override {
        CaptureLog(false);
        ClearCapturedLog();
        GameFixture::TearDown();
    }

    // The home screen as the app reaches it: the long-lived objects first,
    // then "Main", with the progress a test chooses.
    void OpenHome(int levelsDone = 0) {
        Boot();
        // The progress is written after the long-lived objects exist but before Main loads,
        // because the screen takes its unlock state from the saved value as it starts.
        Saved::SetInt(SaveKeys::TotalLevelDone, levelsDone);
        Load(SceneNames::Main);
        Step();
    }
    UnhideChickenMain* Screen() const {
        return Obj("/Canvas_Home")->GetComponent<UnhideChickenMain>();
    }
    Main* Buttons() const { return Obj("/Canvas_Home")->GetComponent<Main>(); }
    // A scene file in the scratch assets, listed in the build.
    void BuildScene(const std::string& name) {
        const auto dir = root / "assets" / "scenes";
        std::filesystem::create_directories(dir);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before a scene load reads it. One marker object is enough for a scene
        // that merely has to open.
        std::ofstream(dir / (name + ".json")) << R"({ "objects": [ { "name": "Marker" } ] })";
        engine.scenes.buildScenes.push_back(name);
    }

    void StepWith(const std::vector<InputEvent>& events) { RunFrame(engine, 1.0 / 60, events); }
    // Press and release travel in one frame, so a single call is one whole key press and costs one
    // frame.
    void BackKey() { StepWith({InputEvent::BackDown(), InputEvent::BackUp()}); }
    // A finger press and release on the centre of a shown button.
    void Tap(const std::string& path) {
        GameObject* button = Obj(path);
        // A failed ASSERT here leaves Tap() but not the calling test, which carries on without the
        // tap; later failures in that test may simply follow from this one.
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->activeInHierarchy()) << path << " is not shown";
        const auto* rect = button->GetComponent<RectTransform>();
        const ScreenState& s = CurrentScreen();
        const Viewport vp = s.GameViewport();
        // The centre is in canvas units. It is scaled to pixels and then moved by the corner of
        // the game viewport. For example, a centre of (100, 50) with scale 2 and a viewport at (0,
        // 40) gives (200, 140). Leaving out the offset would miss the button whenever the viewport
        // does not begin at 0.
        const glm::vec2 at = rect->CanvasRect().centre() * s.CanvasScale() + glm::vec2(vp.x, vp.y);
        // Press and release come in separate frames, so a tap costs two frames of 1/60 s. Several
        // tests read the active scene right after Tap() with no further step.
        StepWith({InputEvent::PointerDown(at)});
        StepWith({InputEvent::PointerUp(at)});
    }
    GameState State() const { return TrackingSceneController::Current(); }
    std::string SceneAfterFrame() {
        Step();
        return engine.scenes.Active().name;
    }
    // The analytics events sent so far, as (name, "Type" parameter), read
    // back from the save folder's analytics.jsonl.
    std::vector<std::pair<std::string, std::string>> Events() {
        // Events still held in memory have to reach the file before it is read.
        engine.Get<AnalyticsService>().Flush();
        std::vector<std::pair<std::string, std::string>> out;
        std::ifstream in(SaveFolder() / AnalyticsFile::kFileName);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            std::string type;
            // Parameters are stored as name and value pairs. An event without "Type" keeps the
            // empty string, and if the name occurred twice the last value would win.
            for (const auto& p : j.at("params"))
                if (p.at(0) == "Type") type = p.at(1).get<std::string>();
            out.emplace_back(j.at("event").get<std::string>(), type);
        }
        return out;
    }
    int StartGameEvents(const std::string& type) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. The whole file is read each time, so
        // the count covers the test so far and not just the last tap.
        for (const auto& [name, t] : Events()) n += name == "StartGame" && t == type;
        return n;
    }
};

TEST_F(Home, EndlessModeOpensOnceLevelFourIsWon) {
    struct Case {
        int levelsDone;
        bool open;
    };
    // 3 and 4 sit on either side of the threshold, while 0 and 23 cover a new player and one far
    // past it.
    const Case cases[] = {{0, false}, {3, false}, {4, true}, {23, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelsDone);
        OpenHome(c.levelsDone);
        EXPECT_EQ(Screen()->checklevelUnlock, c.levelsDone);
        EXPECT_EQ(Screen()->EndlessBtn->interactable, c.open);
        EXPECT_EQ(Shown(std::string(kMainGroup) + "/btn_Endless/Lock"), !c.open);
    }
}

TEST_F(Home, ChickensPopInOneEveryTwentiethOfASecondEachWithAFlap) {
    Boot();
    Load(SceneNames::Main);
    UnhideChickenMain* home = Screen();
    ASSERT_GE(home->chicken.size(), 5u);
    // Shortening the list, not the scene, leaves Chicken6 in place but unlisted, which the last
    // check needs.
    home->chicken.resize(5);  // the Part's case: five chickens
    std::vector<GameObject*> flock;
    for (const auto& c : home->chicken) flock.push_back(c.Get());
    // Frames of 0.05 s: the screen starts in the first, and chicken i comes
    // on (i + 1) frames later, so the fifth is on 0.25 s after the start.
    Step(0.05);
    // The clock is read after the frame in which the screen starts, so the times recorded below
    // are measured from the start and not from the load.
    const double started = engine.time.time;
    // -1 marks a chicken not yet seen; its first active sample replaces it, and later samples
    // leave it alone.
    std::vector<double> onAt(5, -1);
    // Sampling comes before the step, so the first sample is at 0 s and the tenth at 0.45 s, well
    // past the fifth chicken at 0.25 s.
    for (int frame = 0; frame < 10; ++frame) {
        for (size_t i = 0; i < flock.size(); ++i) {
            // Fails when a chicken is on while the one before it has not been recorded. Two
            // appearing in the same sample would pass, because the lower index is recorded first;
            // the exact times checked after the loop catch that case.
            EXPECT_FALSE(onAt[i] < 0 && flock[i]->activeSelf() && i > 0 && onAt[i - 1] < 0)
                << "chicken " << i << " before chicken " << i - 1;
            if (onAt[i] < 0 && flock[i]->activeSelf()) onAt[i] = engine.time.time - started;
        }
        Step(0.05);
    }
    for (size_t i = 0; i < onAt.size(); ++i) EXPECT_NEAR(onAt[i], 0.05 * double(i + 1), 1e-6) << i;
    EXPECT_EQ(Sounding("ChickenFly"), 5);
    EXPECT_FALSE(Obj("/Canvas_Home/Flock/Chicken6")->activeSelf()) << "only the listed ones";
}

TEST_F(Home, TheShippedFlockIsWholeAfterTheParade) {
    OpenHome();
    // At one chicken every 0.05 s, a second is enough for a flock of about twenty; a longer one
    // would need a longer run.
    Run(1);
    const auto& flock = Screen()->chicken;
    ASSERT_GE(flock.size(), 5u);
    for (const auto& c : flock) EXPECT_TRUE(c->activeSelf()) << c->name;
}

TEST_F(Home, VibrationSwitchedOffComesBackOnAfterALevel) {
    OpenHome();
    EXPECT_EQ(UnhideChickenMain::CheckVibrate(), 1);
    Tap(std::string(kMainGroup) + "/TopBar/VibrateOnObj");
    EXPECT_EQ(UnhideChickenMain::CheckVibrate(), 0);
    EXPECT_FALSE(Shown(std::string(kMainGroup) + "/TopBar/VibrateOnObj"));
    EXPECT_TRUE(Shown(std::string(kMainGroup) + "/TopBar/VibrateOffObj"));

    OpenLevel(GameState::AdventureScene);
    Run(1);
    EXPECT_EQ(UnhideChickenMain::CheckVibrate(), 0) << "the level keeps the choice";

    Load(SceneNames::Main);
    Step();
    EXPECT_EQ(UnhideChickenMain::CheckVibrate(), 1);
    EXPECT_TRUE(Shown(std::string(kMainGroup) + "/TopBar/VibrateOnObj"));
    EXPECT_FALSE(Shown(std::string(kMainGroup) + "/TopBar/VibrateOffObj"));

    Tap(std::string(kMainGroup) + "/TopBar/VibrateOnObj");
    Tap(std::string(kMainGroup) + "/TopBar/VibrateOffObj");
    EXPECT_EQ(UnhideChickenMain::CheckVibrate(), 1) << "the off look switches it on again";
}

TEST_F(Home, TheGoldLabelFollowsTheSavedBalanceInTheFrame) {
    Saved::SetGold(250);
    OpenHome();
    EXPECT_EQ(Screen()->GoldText->text, "GOLD: 250");
    // The balance is written straight to the saved data and the screen is told nothing, so the
    // label has to pick it up within one frame. The values rise, drop to 0 and rise again, so a
    // label that only counted upwards would fail.
    for (int gold : {5250, 0, 350000}) {
        Saved::SetGold(gold);  // as the wheel or a reward writes it
        Step();
        EXPECT_EQ(Screen()->GoldText->text, "GOLD: " + std::to_string(gold));
    }
}

TEST_F(Home, PlayOpensTheMapBeforeStartAndLogsTheStart) {
    OpenHome();
    Tap(std::string(kMainGroup) + "/btn_Play");
    EXPECT_EQ(State(), GameState::BeforeStart);
    EXPECT_EQ(engine.scenes.Active().name, SceneNames::Map_Level);
    EXPECT_EQ(StartGameEvents("Level"), 1);
    EXPECT_TRUE(adRequests.empty());
}

TEST_F(Home, EndlessAsksForAnAdvertThenOpensEndlessMode) {
    BuildScene(SceneNames::Endless);
    // Four finished levels unlock the endless button; with fewer the tap would meet a button that
    // cannot be used.
    OpenHome(4);
    Tap(std::string(kMainGroup) + "/btn_Endless");
    EXPECT_EQ(adRequests, std::vector<std::string>{"ShowAd"});
    EXPECT_EQ(State(), GameState::EndlessScene);
    EXPECT_EQ(engine.scenes.Active().name, SceneNames::Endless);
    EXPECT_EQ(StartGameEvents("Endless"), 1);
}

TEST_F(Home, EndlessMissingFromTheBuildKeepsThePlayerHome) {
    auto& build = engine.scenes.buildScenes;
    // Removes every entry with this name, so a duplicate in the list cannot keep the mode
    // available.
    build.erase(std::remove(build.begin(), build.end(), SceneNames::Endless), build.end());
    ASSERT_LT(engine.scenes.BuildIndexOf(SceneNames::Endless), 0);
    // The mode is unlocked here, so what stops the player is the missing scene and not the lock.
    OpenHome(4);
    Tap(std::string(kMainGroup) + "/btn_Endless");
    EXPECT_EQ(SceneAfterFrame(), SceneNames::Main);
    EXPECT_EQ(State(), GameState::HomeScene);
    EXPECT_TRUE(adRequests.empty()) << "no advert for a mode that cannot open";
    EXPECT_EQ(StartGameEvents("Endless"), 0);
    const auto& log = CapturedLog();
    // The text is matched as a whole line, so rewording the message means changing it here too.
    EXPECT_NE(std::find(log.begin(), log.end(), "scene 'Endless' is not in the build list"),
              log.end());
    Tap(std::string(kMainGroup) + "/btn_Play");
    EXPECT_EQ(engine.scenes.Active().name, SceneNames::Map_Level) << "the screen still works";
}

TEST_F(Home, StartsAreLoggedOnlyOnceAnalyticsIsReady) {
    BuildScene(SceneNames::Endless);
    struct Case {
        const char* button;
        const char* type;
        bool ready;
    };
    const Case cases[] = {{"btn_Play", "Level", false},
                          {"btn_Play", "Level", true},
                          {"btn_Endless", "Endless", false},
                          {"btn_Endless", "Endless", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.ready ? " ready" : " not ready"));
        OpenHome(4);
        Analytics::Instance()->serviceInitialized = c.ready;
        const int before = StartGameEvents(c.type);
        Tap(std::string(kMainGroup) + "/" + c.button);
        EXPECT_EQ(StartGameEvents(c.type) - before, c.ready ? 1 : 0);
        Analytics::Instance()->serviceInitialized = true;
    }
}

TEST_F(Home, SettingsPopupOpensAndSlidesAwayWithTheModes) {
    OpenHome();
    const std::string popup = "/Canvas_Setting/SettingPopup";
    GameObject* slide = Obj(popup);
    // The closed popup is hidden by its scale of 0, not by being switched off, so the checks on
    // its size tell more than whether its objects are active.
    EXPECT_FLOAT_EQ(slide->transform.localScale.x, 0) << "hidden until opened";

    Tap(std::string(kMainGroup) + "/TopBar/btn_Setting");
    EXPECT_EQ(State(), GameState::SettingPopup);
    EXPECT_TRUE(Shown(popup + "/panel_Setting1"));
    EXPECT_TRUE(Shown(popup + "/panel_Setting2"));
    // The slide takes time, so half a second of frames is run before the full size is checked, and
    // again after closing.
    Run(0.5, 1.0 / 60);
    EXPECT_FLOAT_EQ(slide->transform.localScale.x, 1);

    // The switches work while it is up.
    Tap(popup + "/panel_Setting2/BtnMusic");
    EXPECT_EQ(DiskInt(SaveKeys::Music), 0);

    Tap(popup + "/panel_Setting2/BtnClose");
    // The mode changes back with the tap itself, while the popup is still shrinking.
    EXPECT_EQ(State(), GameState::HomeScene);
    Run(0.5, 1.0 / 60);
    EXPECT_FLOAT_EQ(slide->transform.localScale.x, 0);
    EXPECT_TRUE(Shown(popup + "/panel_Setting2")) << "its objects stay on";
    // Shrunk away, the popup takes no taps: the buttons under it answer.
    Tap(std::string(kMainGroup) + "/btn_Play");
    EXPECT_EQ(engine.scenes.Active().name, SceneNames::Map_Level);
}

TEST_F(Home, QuitDialogNoRestoresTheScreenAndYesQuits) {
    OpenHome();
    Application& app = engine.Get<Application>();
    Tap(std::string(kMainGroup) + "/TopBar/btn_Quit");
    EXPECT_TRUE(Shown(kQuitDialog));
    EXPECT_FALSE(Shown(kMainGroup)) << "the dialog takes the main group's place";

    Tap(std::string(kQuitDialog) + "/Frame/btn_No");
    EXPECT_FALSE(Shown(kQuitDialog));
    EXPECT_TRUE(Shown(kMainGroup));
    // Checked after No, so that the flag found at the end can be put down to Yes.
    EXPECT_FALSE(app.quitRequested);

    // The back key shows the same dialog, over the screen as it is.
    BackKey();
    EXPECT_TRUE(Shown(kQuitDialog));
    EXPECT_TRUE(Shown(kMainGroup));
    Tap(std::string(kQuitDialog) + "/Frame/btn_Yes");
    // Quitting is recorded as a request on the application object, which is why the test can go on
    // and read it.
    EXPECT_TRUE(app.quitRequested);
}

TEST_F(Home, MoreGamesOpensTheAdvertDataPageOnly) {
    OpenHome();
    Application& app = engine.Get<Application>();
    Tap(std::string(kMainGroup) + "/btn_MoreGames");
    EXPECT_TRUE(app.urlsToOpen.empty()) << "no page is named";
    ASSERT_TRUE(DataManager::Instance());
    DataManager::Instance()->moreAppsURL = "https://example.com/more";
    Tap(std::string(kMainGroup) + "/btn_MoreGames");
    EXPECT_EQ(app.urlsToOpen, std::vector<std::string>{"https://example.com/more"});
}

// Each panel over the home screen closes by its own button and by the back
// key, which then closes only the panel: the quit dialog waits for the next
// press.
TEST_F(Home, TheWheelAndShopPanelsOpenAndCloseByButtonAndBackKey) {
    struct Case {
        const char* button;
        const char* panel;
        const char* close;
    };
    const Case cases[] = {{"btn_Wheel", "/SpinWheelPanel", "/SpinWheelPanel/Frame/btn_CloseWheel"},
                          {"btn_Shop", "/CoinStorePanel", "/CoinStorePanel/Frame/btn_Close"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Opening the home screen anew matters here, because the round before ended with the quit
        // dialog still up.
        OpenHome();
        ASSERT_FALSE(Shown(c.panel));
        Tap(std::string(kMainGroup) + "/" + c.button);
        EXPECT_TRUE(Shown(c.panel));
        // The click is checked while it can still be heard, directly after the tap that opened the
        // panel.
        EXPECT_EQ(Sounding("ButtonClick"), 1);
        Tap(c.close);
        EXPECT_FALSE(Shown(c.panel));

        Tap(std::string(kMainGroup) + "/" + c.button);
        ASSERT_TRUE(Shown(c.panel));
        BackKey();
        EXPECT_FALSE(Shown(c.panel));
        EXPECT_FALSE(Shown(kQuitDialog)) << "one press closes one thing";
        BackKey();
        EXPECT_TRUE(Shown(kQuitDialog));
    }
}

// Whatever is topmost over the home screen takes the back key first, and
// one press closes one thing: the settings popup, the quit dialog and the
// daily gift's pop-up each close by it, and only then does the next press
// open the quit dialog.
TEST_F(Home, TheBackKeyClosesTheTopmostPopupFirst) {
    const std::string popup = "/Canvas_Setting/SettingPopup";
    OpenHome();
    Tap(std::string(kMainGroup) + "/TopBar/btn_Setting");
    ASSERT_EQ(State(), GameState::SettingPopup);
    BackKey();
    EXPECT_EQ(State(), GameState::HomeScene) << "the settings closed";
    EXPECT_FALSE(Shown(kQuitDialog)) << "one press closes one thing";
    Run(0.5, 1.0 / 60);
    EXPECT_FLOAT_EQ(Obj(popup)->transform.localScale.x, 0);

    // The dialog closes by the key as by its No, whichever way it opened.
    BackKey();
    ASSERT_TRUE(Shown(kQuitDialog));
    BackKey();
    EXPECT_FALSE(Shown(kQuitDialog));
    EXPECT_TRUE(Shown(kMainGroup));
    Tap(std::string(kMainGroup) + "/TopBar/btn_Quit");
    ASSERT_TRUE(Shown(kQuitDialog));
    ASSERT_FALSE(Shown(kMainGroup));
    BackKey();
    EXPECT_FALSE(Shown(kQuitDialog));
    EXPECT_TRUE(Shown(kMainGroup)) << "the main group is back";
    EXPECT_FALSE(engine.Get<Application>().quitRequested);

    // The daily gift's pop-up: during its count a press closes nothing, not
    // even what is under it; once the count is over, the pop-up.
    Tap(std::string(kMainGroup) + "/DailyReward/GiftButton/btn_DailyGift");
    ASSERT_TRUE(Shown("/RewardPopup"));
    Run(1, 1.0 / 60);
    BackKey();
    EXPECT_TRUE(Shown("/RewardPopup"));
    EXPECT_FALSE(Shown(kQuitDialog));
    Run(3.4, 1.0 / 60);
    ASSERT_TRUE(Shown("/RewardPopup"));
    BackKey();
    EXPECT_FALSE(Shown("/RewardPopup"));
    EXPECT_FALSE(Shown(kQuitDialog));
    BackKey();
    EXPECT_TRUE(Shown(kQuitDialog)) << "the screen's own key again";
}

// The store starts with the home screen, not when the shop first opens, so
// a purchase left unanswered by the last session is paid at launch.
TEST_F(Home, TheStoreStartsWithTheHomeScreen) {
    OpenHome();
    Step();
    ASSERT_FALSE(Shown("/CoinStorePanel"));
    EXPECT_NE(Purchaser::m_StoreController(), nullptr);
}

// The home screen plays its own track and no other: no level track starts
// for a frame before it.
TEST_F(Home, OnlyTheHomeTrackStarts) {
    Boot();
    device.ClearPlayed();
    Load(SceneNames::Main);
    Step();
    Step();
    ASSERT_TRUE(Music::THIS());
    const auto& tracks = Music::THIS()->music;
    std::vector<std::string> started;
    for (const auto& record : device.Played())
        if (std::find(tracks.begin(), tracks.end(), record.clip) != tracks.end())
            started.emplace_back(record.clip);
    EXPECT_EQ(started, std::vector<std::string>{tracks[0]});
}

TEST_F(Home, AFreshInstallReachesHomeWithMusicAndSoundOn) {
    // The home screen opened on its own, which makes its own players, then
    // (on the same engine: the long-lived objects are still there) through
    // the first scene, whose players read both switches off.
    for (const bool booted : {false, true}) {
        SCOPED_TRACE(booted ? "after the first scene" : "opened directly");
        engine.Get<Prefs>().Store().DeleteAll();
        Saved::Save();
        ASSERT_FALSE(DiskHas(SaveKeys::FirstOnApp));
        if (booted) Boot();
        Load(SceneNames::Main);
        Step();
        Step();
        ASSERT_TRUE(Music::THIS());
        ASSERT_TRUE(FXSound::THIS());
        EXPECT_FLOAT_EQ(Music::THIS()->musicAudioSource->volume, 1);
        EXPECT_FLOAT_EQ(FXSound::THIS()->fxSound->volume, 1);
        EXPECT_EQ(Music::THIS()->musicAudioSource->clip, Music::THIS()->music[0]);
        EXPECT_TRUE(Music::THIS()->musicAudioSource->loop);
        EXPECT_FLOAT_EQ(LoudnessOf(Music::THIS()->music[0]), 1) << "the home track is heard";
        EXPECT_FLOAT_EQ(LoudnessOf("ChickenFly"), 1) << "and the parade's flaps";
        EXPECT_EQ(DiskInt(SaveKeys::Music), 1);
        EXPECT_EQ(DiskInt(SaveKeys::Sound), 1);
        EXPECT_EQ(DiskInt(SaveKeys::FirstOnApp), 1);
    }
}

}  // namespace
}  // namespace pg::test
