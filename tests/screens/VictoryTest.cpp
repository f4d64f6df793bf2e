// The victory panel of a level: what it records when it opens, how its
// figures roll up, where its buttons and the back key lead, and endless
// mode's own best score.
#include <gtest/gtest.h>

#include "screens/PanelsFixture.h"

namespace pg::test {
namespace {

using VictoryPanel = PanelsFixture;

// The win is saved with its coins, in one save at the last wave: a window
// closed in the second before the panel opens loses neither, and the panel
// grants nothing a second time.
TEST_F(VictoryPanel, AWinIsSavedWithItsCoinsBeforeThePanelOpens) {
    Play();
    Saved::SetGold(100);
    Saved::Save();
    const SavedStore& store = engine.Get<Prefs>().Store();
    const std::uint64_t saves = store.Generation();
    Manager()->SetScore(12345);
    Manager()->SetTIME(100);
    GameManagerBehavior::CoinsEarn() = 5;
    Manager()->Victory();

    EXPECT_EQ(store.Generation(), saves + 1) << "one save";
    EXPECT_FALSE(Shown("/Canvas_InGame/Panel_Victory"));
    EXPECT_EQ(DiskInt(SaveKeys::TotalLevelDone), 1);
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), 100 + 5 + 120);  // coins, then 10 per 1000 points
    EXPECT_EQ(DiskInt("HighScore_1"), 23690);           // 12345 + (12345 - 10 * 100)
    EXPECT_EQ(DiskInt(SaveKeys::BestScoreAll), 23690);

    WaitFor("/Canvas_InGame/Panel_Victory");
    ASSERT_TRUE(Shown("/Canvas_InGame/Panel_Victory"));
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), 225);
    // The gold label counts from the balance before the bonus.
    EXPECT_EQ(V("Gold"), "105");
    EXPECT_EQ(V("HighScore"), "0");

    RollUp();
    EXPECT_EQ(V("Score"), "12345");
    EXPECT_EQ(V("Time"), "100");
    EXPECT_EQ(V("Bonus"), "11345");
    EXPECT_EQ(V("Total"), "23690");
    EXPECT_EQ(V("Gold"), "225");
    EXPECT_EQ(V("HighScore"), "23690");
    EXPECT_EQ(Saved::Gold(), 225);
    for (const char* row : {"Score", "Time", "Bonus", "Total", "Gold", "HighScore"})
        EXPECT_TRUE(Shown("/Canvas_InGame/Panel_Victory/Board/" + std::string(row))) << row;
}

// Every roll-up ends, however small its target, and the figures end exact.
TEST_F(VictoryPanel, EveryRollUpReachesItsFigures) {
    struct Case {
        int score, seconds;
        const char *bonus, *total;
        int gold;  // gold bonus
    } cases[] = {
        {30, 2, "10", "40", 0},        // steps of a fiftieth would be 0
        {999, 10, "899", "1898", 0},   // just short of the first 10 gold
        {1000, 1, "990", "1990", 10},  // a gold bonus below 40
        {100, 15, "-50", "50", 0},     // no bonus: its phase is skipped
        {100, 20, "-100", "0", 0},     // nor a total to count
        {12345, 30, "12045", "24390", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Play();
        Saved::SetGold(7);
        Win(c.score, c.seconds);
        RollUp();
        EXPECT_EQ(V("Score"), std::to_string(c.score));
        EXPECT_EQ(V("Time"), std::to_string(c.seconds));
        EXPECT_EQ(V("Bonus"), c.bonus);
        EXPECT_EQ(V("Total"), c.total);
        EXPECT_EQ(V("Gold"), std::to_string(7 + c.gold));
        EXPECT_EQ(V("HighScore"), c.total);
        Saved::SetHighScore(1, 0);
    }
}

TEST_F(VictoryPanel, ProgressNeverGoesBackAndTheBestOnlyRises) {
    struct Case {
        int doneBefore, bestBefore, score;
        int doneAfter, bestAfter;
    } cases[] = {
        {0, 0, 500, 1, 1000},       // the first win of level 1 (total 2 x 500)
        {3, 0, 500, 3, 1000},       // replaying an earlier level
        {3, 99999, 500, 3, 99999},  // a lower total keeps the old best
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doneBefore);
        Play();
        Saved::SetInt(SaveKeys::TotalLevelDone, c.doneBefore);
        Saved::SetHighScore(1, c.bestBefore);
        Saved::SetInt(SaveKeys::BestScoreAll, 123456);
        Win(c.score, 0);
        EXPECT_EQ(DiskInt(SaveKeys::TotalLevelDone), c.doneAfter);
        EXPECT_EQ(DiskInt("HighScore_1"), c.bestAfter);
        // The score to share is the last win's, higher or not.
        EXPECT_EQ(DiskInt(SaveKeys::BestScoreAll), 2 * c.score);
        RollUp();
        EXPECT_EQ(V("HighScore"), std::to_string(c.bestAfter));
    }
}

TEST_F(VictoryPanel, EndlessKeepsItsOwnBestAndNeverTouchesTheLevels) {
    Play(GameState::EndlessScene);
    Saved::SetInt(SaveKeys::TotalLevelDone, 2);
    Win(4000, 100);  // total 7000
    EXPECT_EQ(DiskInt(SaveKeys::TotalLevelDone), 2);
    EXPECT_FALSE(DiskHas("HighScore_1"));
    EXPECT_EQ(DiskInt(SaveKeys::HighScoreEndless), 7000);
    EXPECT_EQ(DiskInt(SaveKeys::BestScoreAll), 7000);
    RollUp();
    EXPECT_EQ(V("HighScore"), "7000");

    // A weaker run keeps the best, and is still the one to share.
    Play(GameState::EndlessScene);
    Win(1000, 0);
    EXPECT_EQ(DiskInt(SaveKeys::HighScoreEndless), 7000);
    EXPECT_EQ(DiskInt(SaveKeys::BestScoreAll), 2000);
}

TEST_F(VictoryPanel, ButtonsLeadWhereTheModeSays) {
    struct Case {
        GameState state;
        const char* button;
        const char* scene;
        GameState after;
    } cases[] = {
        {GameState::AdventureScene, "btn_Next", "Map_Level", GameState::BeforeStart},
        {GameState::AdventureScene, "btn_Back", "Map_Level", GameState::BeforeStart},
        {GameState::EndlessScene, "btn_Next", "Main", GameState::HomeScene},
        {GameState::EndlessScene, "btn_Back", "Main", GameState::HomeScene},
        // The level's own before-play panel opens in place; endless mode
        // starts afresh.
        {GameState::AdventureScene, "btn_Replay", "Level1", GameState::AdventureScene},
        {GameState::EndlessScene, "btn_Replay", "Level1", GameState::EndlessScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(static_cast<int>(c.state)));
        Play(c.state);
        Win(2000, 10);
        const GameObject* before = Obj("/GameManager");
        Tap(Obj("/Canvas_InGame/Panel_Victory/" + std::string(c.button)));
        EXPECT_EQ(SceneAfterFrame(), c.scene);
        EXPECT_EQ(TrackingSceneController::Current(), c.after);
        // The lifted finger of the tap slows no screen after the level.
        EXPECT_EQ(Time::timeScale(), 1);
        if (std::string(c.scene) == "Level1") {
            if (c.state == GameState::EndlessScene) {
                EXPECT_NE(Obj("/GameManager"), before) << "the level is loaded afresh";
            } else {
                EXPECT_EQ(Obj("/GameManager"), before) << "no scene load";
                EXPECT_TRUE(Obj("/BeforePlayPanel")->activeInHierarchy());
            }
            EXPECT_FALSE(Shown("/Canvas_InGame/Panel_Victory"));
        }
    }
}

TEST_F(VictoryPanel, NextAlwaysAsksForAnAdvertBackEverySecondTimeOnAverage) {
    for (int ads : {1, 2}) {
        SCOPED_TRACE(ads);
        Play();
        Win(2000, 10);
        TheVictory()->randomuniads = ads;
        adRequests.clear();
        TheVictory()->OnClick_Back();
        EXPECT_EQ(Requests("ShowAd"), ads == 1 ? 1 : 0);
        EXPECT_EQ(Requests("showBanner"), 1);
    }
    Play();
    Win(2000, 10);
    adRequests.clear();
    TheVictory()->OnClick_Next();
    EXPECT_EQ(Requests("ShowAd"), 1);
}

TEST_F(VictoryPanel, ReplayOpensTheLevelsOwnBeforePlayPanelWhenItHasOne) {
    Play();
    // The level scene holds it: a top-level object, switched off.
    GameObject* beforePlay = Obj("/BeforePlayPanel");
    ASSERT_NE(beforePlay, nullptr);
    EXPECT_FALSE(beforePlay->activeSelf());
    Win(2000, 10);
    EXPECT_EQ(TheVictory()->panel_BeforePlay.Get(), beforePlay);
    Tap(Obj("/Canvas_InGame/Panel_Victory/btn_Replay"));
    EXPECT_EQ(SceneAfterFrame(), "Level1");
    EXPECT_EQ(Obj("/BeforePlayPanel"), beforePlay) << "no scene load";
    EXPECT_TRUE(beforePlay->activeInHierarchy());
    EXPECT_FALSE(Shown("/Canvas_InGame/Panel_Victory"));
    EXPECT_EQ(TrackingSceneController::Current(), GameState::AdventureScene);
    // A replay's track: a level's or the boss's.
    const std::string track = Music::THIS()->musicAudioSource->clip;
    EXPECT_TRUE(track == "music_level1" || track == "music_level2" || track == "music_level3" ||
                track == "music_boss")
        << track;
    EXPECT_TRUE(Music::THIS()->musicAudioSource->isPlaying());
}

TEST_F(VictoryPanel, TheBackKeyLeavesThePanelOnceHoweverOftenItIsPressed) {
    Play();
    Win(2000, 10);
    TheVictory()->randomuniads = 1;
    adRequests.clear();
    // The key and a tap on Back in one frame: one way out, one advert.
    const auto* rect = Obj("/Canvas_InGame/Panel_Victory/btn_Back")->GetComponent<RectTransform>();
    const ScreenState& s = CurrentScreen();
    const glm::vec2 at = rect->CanvasRect().centre() * s.CanvasScale() +
                         glm::vec2(s.GameViewport().x, s.GameViewport().y);
    StepWith({InputEvent::PointerDown(at)});
    StepWith({InputEvent::PointerUp(at), InputEvent::BackDown(), InputEvent::BackUp()});
    EXPECT_EQ(engine.scenes.Active().name, "Map_Level");
    EXPECT_EQ(Requests("ShowAd"), 1);
    EXPECT_EQ(TrackingSceneController::Current(), GameState::BeforeStart);
}

}  // namespace
}  // namespace pg::test
