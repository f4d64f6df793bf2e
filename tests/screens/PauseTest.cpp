// The pause of a level and its back key: pausing by the button or the key,
// resuming with the sound started again, going home, the key while paused.
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "player/Player.h"
#include "screens/PanelsFixture.h"

namespace pg::test {
namespace {

using Pause = PanelsFixture;

constexpr const char* kPanel = "/Canvas_InGame/Panel_Pause";

// The voice of a clip that sounds now, or null.
const HeadlessAudioDevice::Voice* VoiceOf(const HeadlessAudioDevice& device,
                                          const std::string& clip) {
    for (const auto& v : device.Voices())
        if (v.clip == clip) return &v;
    return nullptr;
}

// Paused: the game's clock stands, the ship's touch handling holds it, and
// the music is silent.
void ExpectPaused(PanelsFixture& f) {
    EXPECT_TRUE(f.Shown(kPanel));
    EXPECT_EQ(PlayScenes::CheckPaused(), 1);
    EXPECT_EQ(Time::timeScale(), 0);
    const float gameTime = Time::time();
    const int seconds = f.Manager()->TIME();
    f.Run(2);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(f.Manager()->TIME(), seconds);
    EXPECT_FALSE(Music::THIS()->musicAudioSource->isPlaying());
}

TEST_F(Pause, TheButtonAndTheBackKeyPauseTheLevel) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "pause button");
        Play();
        Run(1);
        adRequests.clear();
        if (byKey)
            BackKey();
        else
            Tap(Obj("/Canvas_InGame/PauseBtn"));
        ExpectPaused(*this);
        EXPECT_EQ(Requests("showBanner"), 1);
        // A finger on the screen does not wake the game.
        StepWith({InputEvent::PointerDown({100, 300})});
        StepWith({InputEvent::PointerUp({100, 300})});
        EXPECT_EQ(Time::timeScale(), 0);
    }
}

TEST_F(Pause, ThePauseButtonSitsBelowTheTop) {
    Play();
    const auto* rect = Obj("/Canvas_InGame/PauseBtn")->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchoredPosition.y, -150);
}

TEST_F(Pause, ResumeStartsMusicAndEffectsAgainFromTheStart) {
    Play();
    Run(1.5);
    const std::string track = Music::THIS()->musicAudioSource->clip;
    ASSERT_FALSE(track.empty());
    FXSound::THIS()->fxSound->SetClip(FXSound::THIS()->PlayerGun1);
    FXSound::THIS()->fxSound->SetLoop(true);
    FXSound::THIS()->fxSound->Play();
    Run(0.3);
    Tap(Obj("/Canvas_InGame/PauseBtn"));
    EXPECT_EQ(VoiceOf(device, track), nullptr);
    EXPECT_EQ(VoiceOf(device, FXSound::THIS()->PlayerGun1), nullptr);
    Run(1);
    adRequests.clear();

    Tap(Obj("/Canvas_InGame/Panel_Pause/Board/btn_Resume"));
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(PlayScenes::CheckPaused(), 0);
    EXPECT_GT(Time::timeScale(), 0);
    EXPECT_EQ(Requests("removeBanner"), 1);
    for (const std::string& clip : {track, FXSound::THIS()->PlayerGun1}) {
        SCOPED_TRACE(clip);
        const auto* voice = VoiceOf(device, clip);
        ASSERT_NE(voice, nullptr);
        EXPECT_LT(voice->position, 0.1) << "started again from its beginning";
    }
    const float before = Time::time();
    Run(1);
    EXPECT_GT(Time::time(), before);
}

TEST_F(Pause, HomeLeavesByTheMode) {
    struct Case {
        GameState state;
        const char* scene;
        GameState after;
    } cases[] = {
        {GameState::AdventureScene, "Map_Level", GameState::BeforeStart},
        {GameState::EndlessScene, "Main", GameState::HomeScene},
        // In no mode of play: only the pause ends.
        {GameState::SettingPopup, "Level1", GameState::SettingPopup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Play(c.state);
        Tap(Obj("/Canvas_InGame/PauseBtn"));
        Step();
        // Clicked without a finger, which the ship would take as a lift
        // and slow the game.
        Obj("/Canvas_InGame/Panel_Pause/Board/btn_Home")->GetComponent<Button>()->Click();
        EXPECT_EQ(SceneAfterFrame(), c.scene);
        EXPECT_EQ(TrackingSceneController::Current(), c.after);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(PlayScenes::CheckPaused(), 0);
    }
}

TEST_F(Pause, HomeTappedLeavesAtFullSpeed) {
    Play();
    Tap(Obj("/Canvas_InGame/PauseBtn"));
    Step();
    Tap(Obj("/Canvas_InGame/Panel_Pause/Board/btn_Home"));
    ASSERT_EQ(engine.scenes.Active().name, "Map_Level");
    EXPECT_EQ(Time::timeScale(), 1) << "the finger lifted off Home does not slow the map";
}

TEST_F(Pause, MoreGamesStaysInTheGame) {
    Play();
    Tap(Obj("/Canvas_InGame/PauseBtn"));
    Tap(Obj("/Canvas_InGame/Panel_Pause/btn_Quit"));
    EXPECT_EQ(SceneAfterFrame(), "Level1");
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_FALSE(engine.Get<Application>().quitRequested);
}

TEST_F(Pause, TheBackKeyWhilePausedResumes) {
    Play();
    BackKey();
    ASSERT_TRUE(Shown(kPanel));
    BackKey();
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(PlayScenes::CheckPaused(), 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Music::THIS()->musicAudioSource->isPlaying());
}

TEST_F(Pause, TheBackKeyBetweenTheOutcomeAndItsPanelDoesNothing) {
    Play();
    Manager()->Defeat();
    BackKey();
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(engine.scenes.Active().name, "Level1");
}

// Leaving a paused level by any way (here a plain scene load, as a screen
// other than the pause panel makes one) does not freeze the next level.
TEST_F(Pause, ALevelStartsUnpausedHoweverTheLastWasLeft) {
    Play();
    Tap(Obj("/Canvas_InGame/PauseBtn"));
    ASSERT_EQ(PlayScenes::CheckPaused(), 1);
    engine.scenes.buildScenes.push_back("Level2");
    SceneManager::LoadScene("Level2");
    Step();
    ASSERT_EQ(engine.scenes.Active().name, "Level2");
    EXPECT_EQ(PlayScenes::CheckPaused(), 0);
    Step();
    StepWith({InputEvent::PointerDown({360, 300})});
    StepWith({InputEvent::PointerUp({360, 300})});
    EXPECT_EQ(Time::timeScale(), 0.5f) << "a lifted finger slows the game, it does not stop it";
}

TEST_F(Pause, ChangeStypeCyclesTheGunAndUpLevelBringsTheShipBack) {
    Play();
    auto* hud = Obj("/Canvas_InGame")->GetComponent<PlayScenes>();
    Player* ship = Player::instance().Get();
    ASSERT_NE(ship, nullptr);
    const int first = ship->numberStypeLast;
    for (int i = 0; i < 3; ++i) hud->ChangeStype();
    EXPECT_EQ(ship->numberStypeLast, first);
    hud->ChangeStype();
    EXPECT_EQ(ship->numberStypeLast, (first + 1) % 3);

    GameObject* shipRoot = Obj("/Player_ingame");
    shipRoot->transform.SetPosition({2, 1, 0});
    shipRoot->SetActive(false);
    hud->UpLevel();
    EXPECT_TRUE(shipRoot->activeInHierarchy());
    EXPECT_EQ(shipRoot->transform.position(), glm::vec3(0, -3, 0));
}

}  // namespace
}  // namespace pg::test
