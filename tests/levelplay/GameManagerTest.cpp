// The level state driven through the engine on a fixture level: the play
// clock, the wave banners, the end of play and its gold, the continue, the
// first-run defaults and the level's music.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

#include "levelplay/GameFixture.h"
#include "platform/services/Device.h"

namespace pg::test {
namespace {

using Level = GameFixture;

// --- the play clock ---------------------------------------------------------

TEST_F(Level, ClockTicksOnTheFirstFrameAndDropsTheOvershoot) {
    GameManagerBehavior* gm = OpenLevel(GameState::AdventureScene);
    ASSERT_NE(gm, nullptr);
    // 0.3 s frames: a tick takes the first frame, then every fourth one
    // (1 - 0.3 * 4 < 0). Carrying the overshoot would tick at frames 1, 5, 8.
    struct Case {
        int frames;
        int time;
    };
    // The cases pair the last frame before a tick with the tick itself: frame 4 still reads 1 and
    // frame 5 reads 2, frame 8 reads 2 and frame 9 reads 3.
    const Case cases[] = {{1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {12, 3}, {13, 4}};
    // The frame counts are totals since the level opened, so `done` carries over between cases and
    // the list must stay in ascending order: going from 5 to 8 runs three more frames.
    int done = 0;
    for (const Case& c : cases) {
        for (; done < c.frames; ++done) Step(0.3);
        EXPECT_EQ(gm->TIME(), c.time) << "after " << c.frames << " frames";
    }
}

TEST_F(Level, ClockStandsStillWhilePausedAndAfterTheEndOfPlay) {
    GameManagerBehavior* gm = OpenLevel(GameState::AdventureScene);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) Step(0.3);
    };
    frames(5);  // ticks at frames 1 and 5
    ASSERT_EQ(gm->TIME(), 2);

    engine.time.timeScale = 0;
    frames(10);
    EXPECT_EQ(gm->TIME(), 2) << "paused";
    engine.time.timeScale = 1;
    // Frame 5 started a fresh second, so three frames leave 1 - 0.9 = 0.1 and the fourth takes it
    // below zero. A pause that used up time would bring the tick into these three frames.
    frames(3);
    EXPECT_EQ(gm->TIME(), 2) << "the pause kept the second's remainder";
    frames(1);
    EXPECT_EQ(gm->TIME(), 3) << "resumed";

    gm->Victory();
    // Ten frames of 0.3 s would hold at least two more ticks if the clock were still running.
    frames(10);
    EXPECT_EQ(gm->TIME(), 3) << "after victory";
}

// --- the wave banner --------------------------------------------------------

struct BannerCase {
    const char* name;
    GameState state;
    // Passed to SetMaxWave; with 1, the first turn is also the last, so only the final banner
    // appears.
    int turns;
};

class Banner : public GameFixture, public ::testing::WithParamInterface<BannerCase> {};

// SetWave takes an index from 0 while the label counts from 1. With 3 turns, indexes 0 and 1 show
// "WAVE 1" and "WAVE 2", index 2 shows FinalWave in place of the label, and index 3 ends the level
// as a victory.
TEST_P(Banner, ShowsEachTurnThenHidesAfterTwoSeconds) {
    const BannerCase& c = GetParam();
    GameManagerBehavior* gm = OpenLevel(c.state);
    Step();
    gm->SetMaxWave(c.turns);
    EXPECT_EQ(Label("/Canvas_InGame/WaveMax")->text, fmt::format("/{}", c.turns));
    // Whatever the scene left showing, endless mode hides the turn count.
    Obj("/Canvas_InGame/WaveMax")->SetActive(true);
    const bool adventure = c.state == GameState::AdventureScene;
    for (int v = 0; v < c.turns; ++v) {
        SCOPED_TRACE("turn index " + std::to_string(v));
        gm->SetWave(v);
        const bool last = v + 1 == c.turns;
        EXPECT_EQ(Shown("/Canvas_InGame/WaveLabel"), !last);
        EXPECT_EQ(Shown("/Canvas_InGame/WaveMax"), !last && adventure);
        EXPECT_EQ(Shown("/Canvas_InGame/FinalWave"), last);
        if (!last) {
            EXPECT_EQ(Label("/Canvas_InGame/WaveLabel")->text, "WAVE " + std::to_string(v + 1));
        }
        // Run steps by 0.1 s, so this is 19 frames and the next call adds 2: the checks fall at
        // 1.9 s and 2.1 s, on either side of the hide.
        Run(1.9);
        EXPECT_TRUE(Shown("/Canvas_InGame/WaveLabel") || Shown("/Canvas_InGame/FinalWave"));
        Run(0.2);
        EXPECT_FALSE(Shown("/Canvas_InGame/WaveLabel"));
        EXPECT_FALSE(Shown("/Canvas_InGame/WaveMax"));
        EXPECT_FALSE(Shown("/Canvas_InGame/FinalWave"));
        // The final banner going away does not end play by itself; that takes the SetWave call
        // after the loop.
        EXPECT_FALSE(gm->gameOver);
    }
    gm->SetWave(c.turns);
    EXPECT_TRUE(gm->gameOver) << "the turn after the last is the victory";
}

// The lambda's names become part of the test names, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Turns, Banner,
                         ::testing::Values(BannerCase{"Adventure3", GameState::AdventureScene, 3},
                                           BannerCase{"Adventure1", GameState::AdventureScene, 1},
                                           BannerCase{"Endless3", GameState::EndlessScene, 3}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Level, ABannerShownSoonAfterAnotherStillGetsItsTwoSeconds) {
    GameManagerBehavior* gm = OpenLevel(GameState::AdventureScene);
    Step();
    gm->SetMaxWave(3);
    gm->SetWave(0);
    Run(1.5);
    gm->SetWave(1);
    Run(1.0);  // the first banner's hide would fall here
    EXPECT_TRUE(Shown("/Canvas_InGame/WaveLabel"));
    EXPECT_EQ(Label("/Canvas_InGame/WaveLabel")->text, "WAVE 2");
    // Now 2.1 s after the second banner and 3.6 s after the first, so the second one's own two
    // seconds have run out.
    Run(1.1);
    EXPECT_FALSE(Shown("/Canvas_InGame/WaveLabel"));
}

// --- victory, defeat and their gold -----------------------------------------

struct EndCase {
    const char* name;
    GameState state;
    bool victory;
    // A victory pays all 25 in both modes; a defeat pays 2 in endless mode and nothing in
    // adventure.
    int goldAdded;  // with 25 coins earned
};

class EndOfPlay : public GameFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfPlay, CreditsTheGoldSavesAndOpensThePanelOneSecondLater) {
    const EndCase& c = GetParam();
    // A balance that is not zero tells gold added to the store from gold written over it.
    Saved::SetGold(100);
    GameManagerBehavior* gm = OpenLevel(c.state);
    Step();
    // Checked before the end of play, or the later check that the music stopped could pass without
    // any music having started.
    ASSERT_TRUE(Music::THIS()->musicAudioSource->isPlaying());
    // Set after the first frame, because the start of a level in a play mode puts this counter
    // back to 0.
    GameManagerBehavior::CoinsEarn() = 25;

    if (c.victory)
        gm->Victory();
    else
        gm->Defeat();

    EXPECT_EQ(Saved::Gold(), 100 + c.goldAdded);
    // DiskInt opens the save folder afresh, and the test never calls Save after the level ends, so
    // the value can only be there if ending play saved it.
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), 100 + c.goldAdded) << "saved at once";
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(gm->checkDefeat, c.victory ? 0 : 1);
    EXPECT_FALSE(Music::THIS()->musicAudioSource->isPlaying()) << "the music stops";

    const std::string panel =
        c.victory ? "/Canvas_InGame/Panel_Victory" : "/Canvas_InGame/Panel_Defeat";
    const std::string other =
        c.victory ? "/Canvas_InGame/Panel_Defeat" : "/Canvas_InGame/Panel_Victory";
    // The end of play leaves the screen as it was for a second: at 0.9 s the pause button is still
    // up, and at 1.1 s the panel has replaced it.
    Run(0.9);
    EXPECT_FALSE(Shown(panel));
    EXPECT_TRUE(Shown("/Canvas_InGame/PauseBtn"));
    Run(0.2);
    EXPECT_TRUE(Shown(panel));
    EXPECT_FALSE(Shown(other));
    EXPECT_FALSE(Shown("/Canvas_InGame/PauseBtn"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EndOfPlay,
    ::testing::Values(EndCase{"AdventureVictory", GameState::AdventureScene, true, 25},
                      EndCase{"EndlessVictory", GameState::EndlessScene, true, 25},
                      EndCase{"EndlessDefeat", GameState::EndlessScene, false, 2},
                      EndCase{"AdventureDefeat", GameState::AdventureScene, false, 0}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Level, AContinueForfeitsTheCoinsOnTheNextFrameAndRestartsTheClock) {
    GameManagerBehavior* gm = OpenLevel(GameState::AdventureScene);
    Step();
    GameManagerBehavior::CoinsEarn() = 7;
    Step();
    EXPECT_EQ(Label("/Canvas_InGame/CoinText")->text, "7");

    gm->Defeat();
    Run(1.5);
    const int time = gm->TIME();
    // Differs from the 7 on the label, so a label that still followed the counter would show up as
    // "9".
    GameManagerBehavior::CoinsEarn() = 9;  // nothing counts while the level is lost
    Run(1.5);
    EXPECT_EQ(Label("/Canvas_InGame/CoinText")->text, "7");
    EXPECT_EQ(gm->TIME(), time);

    gm->gameOver = false;  // what the defeat panel's continue does
    // One frame is enough for the continue: the 9 coins are dropped rather than shown, and
    // checkDefeat, which Defeat set to 1, returns to 0.
    Step();
    EXPECT_EQ(GameManagerBehavior::CoinsEarn(), 0);
    EXPECT_EQ(Label("/Canvas_InGame/CoinText")->text, "0");
    EXPECT_EQ(gm->checkDefeat, 0);

    GameManagerBehavior::CoinsEarn() += 2;
    // Eleven frames of 0.1 s use up even a whole second (1 - 1.1 < 0), so at least one tick must
    // fall here whatever remainder the clock held.
    Run(1.1);
    EXPECT_EQ(Label("/Canvas_InGame/CoinText")->text, "2");
    EXPECT_GT(gm->TIME(), time) << "the clock runs again";
}

// --- start of a level -------------------------------------------------------

TEST_F(Level, StartShowsTheCaptionAndResetsTheCountersOnlyInAPlayMode) {
    struct Case {
        GameState state;
        const char* caption;
        bool reset;
    };
    const Case cases[] = {{GameState::AdventureScene, "LEVEL 7", true},
                          {GameState::EndlessScene, "ENDLESS MODE", true},
                          {GameState::BeforeStart, "LEVEL ?", false},
                          {GameState::HomeScene, "LEVEL ?", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // The counter is static and outlives scene loads, so a value left from before the level
        // shows whether the start cleared it.
        GameManagerBehavior::CoinsEarn() = 5;
        GameManagerBehavior* gm = OpenLevel(c.state);
        gm->checkDefeat = 1;
        // Put back for each case, since the case before left it at NeverSleep and the check below
        // would pass without a new write.
        engine.Get<Device>().sleepTimeout = Device::SystemSetting;
        Step();
        EXPECT_EQ(gm->checkDefeat, 0);
        EXPECT_EQ(engine.Get<Device>().sleepTimeout, Device::NeverSleep);  // in every scene
        EXPECT_EQ(Label("/Canvas_InGame/Level_Infor")->text, c.caption);
        // Outside the play modes the start leaves the score and power labels alone, so they keep
        // the text they had when the scene opened.
        EXPECT_EQ(Label("/Canvas_InGame/Score")->text, c.reset ? "0" : "123");
        EXPECT_EQ(Label("/Canvas_InGame/PowerText")->text, c.reset ? "POWER 1/12" : "POWER ?");
        EXPECT_EQ(gm->Power(), c.reset ? 1 : 0);
        EXPECT_EQ(GameManagerBehavior::CoinsEarn(), c.reset ? 0 : 5);
    }
}

TEST_F(Level, PropertiesWriteTheirLabels) {
    GameManagerBehavior* gm = OpenLevel(GameState::AdventureScene);
    // The first frame resets the score to 0 and the power to 1, so values set before it would be
    // lost.
    Step();
    gm->SetScore(4560);
    gm->SetPower(12);
    gm->SetMaxWave(9);
    EXPECT_EQ(Label("/Canvas_InGame/Score")->text, "4560");
    EXPECT_EQ(Label("/Canvas_InGame/PowerText")->text, "POWER 12/12");
    EXPECT_EQ(Label("/Canvas_InGame/WaveMax")->text, "/9");

    gm->SetHealth(1);
    EXPECT_FALSE(gm->gameOver);
    gm->SetHealth(0);
    EXPECT_TRUE(gm->gameOver) << "no health ends play, without a panel";
    // Longer than the one second after which Defeat opens its panel, so a late panel would be
    // caught.
    Run(1.5);
    EXPECT_FALSE(Shown("/Canvas_InGame/Panel_Defeat"));
}

// --- first-run defaults -----------------------------------------------------

TEST_F(Level, TheHomeSceneWritesTheFirstRunDefaultsOnce) {
    Boot();
    Load("Home");
    EXPECT_EQ(DiskInt(SaveKeys::Music), 1);
    EXPECT_EQ(DiskInt(SaveKeys::Sound), 1);
    EXPECT_EQ(DiskInt(SaveKeys::FirstOnApp), 1);
    // DiskInt gives -999 for a key that is absent, so reading 0 proves that the default was
    // written.
    EXPECT_EQ(DiskInt(SaveKeys::Money), 0);
    // The players were made before the defaults: they are not left silent.
    Step();
    EXPECT_EQ(Music::THIS()->musicAudioSource->volume, 1);
    EXPECT_EQ(FXSound::THIS()->fxSound->volume, 1);

    // The player switches the music off; the next openings keep that.
    Saved::SetInt(SaveKeys::Music, 0);
    // Money moves off its default of 0 too, so a second round of defaults would wipe it and be
    // noticed.
    Saved::SetInt(SaveKeys::Money, 40);
    Saved::Save();
    Load("Home");
    Load("Home");
    EXPECT_EQ(Saved::GetInt(SaveKeys::Music), 0);
    EXPECT_EQ(DiskInt(SaveKeys::Music), 0);
    EXPECT_EQ(DiskInt(SaveKeys::Money), 40);
}

TEST_F(Level, ALevelSceneWritesNoDefaults) {
    OpenLevel(GameState::AdventureScene);
    Step();
    // HasKey is asked of the live store: it tells an absent key from one holding a default, and
    // sees writes not yet saved to disk.
    EXPECT_FALSE(engine.Get<Prefs>().Store().HasKey(SaveKeys::FirstOnApp));
    EXPECT_FALSE(engine.Get<Prefs>().Store().HasKey(SaveKeys::Music));
}

// --- music ------------------------------------------------------------------

TEST_F(Level, EveryOpeningLoopsOneOfTheThreeLevelTracks) {
    Saved::SetInt(SaveKeys::Music, 1);
    std::set<std::string> heard;
    // SetUp seeds Random with a fixed number, so draws from it repeat from run to run. Thirty
    // openings leave ample room for each of three tracks to turn up.
    for (int i = 0; i < 30; ++i) {
        OpenLevel(GameState::AdventureScene);
        Step();
        AudioSource* source = Music::THIS()->musicAudioSource;
        ASSERT_TRUE(source->isPlaying());
        EXPECT_TRUE(source->loop);
        heard.insert(source->clip);
        // One track at a time, whatever played before.
        int sounding = 0;
        // Finding the prefix at position 0 picks out the music clips, so sound effects playing at
        // the same time are not counted.
        for (const auto& v : device.Voices()) sounding += v.clip.rfind("music_", 0) == 0;
        EXPECT_EQ(sounding, 1);
    }
    // Comparing whole sets fails both when a track is never picked and when some other clip is.
    EXPECT_EQ(heard, (std::set<std::string>{"music_level1", "music_level2", "music_level3"}));
}

TEST_F(Level, WithoutAMusicPlayerTheLevelStillRuns) {
    // OpenLevel cannot be used here, as it boots the long-lived objects and sets the mode through
    // the tracker.
    Load("HudLevel");  // opened on its own: no players, no tracker
    GameManagerBehavior* gm = Manager();
    Run(1.5);
    // One tick falls on the first frame and one about a second later; the third would need more
    // than two seconds.
    EXPECT_EQ(gm->TIME(), 2);
    gm->Victory();
    Run(1.1);
    EXPECT_TRUE(Shown("/Canvas_InGame/Panel_Victory"));
    EXPECT_EQ(Label("/Canvas_InGame/Level_Infor")->text, "LEVEL ?") << "no mode without a tracker";
}

}  // namespace
}  // namespace pg::test
