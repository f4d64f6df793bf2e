// The defeat panel and its continue: the roll-up and best score, the one
// continue per play (free after the health booster, or after a rewarded
// advert), and where its buttons lead.
#include <gtest/gtest.h>

#include "levelplay/LevelManager.h"
#include "platform/app/ScriptedAdNetwork.h"
#include "platform/services/Advertising.h"
#include "screens/EndlessCoinEarn.h"
#include "screens/PanelsFixture.h"

namespace pg::test {
namespace {

using DefeatPanel = PanelsFixture;

constexpr const char* kTakeHeath = "/Canvas_InGame/Panel_Defeat/Board/btn_TakeHeath";

TEST_F(DefeatPanel, RollsUpAndShowsTheLevelsBestWithoutChangingIt) {
    Play();
    Saved::SetHighScore(1, 777);
    Saved::Save();
    Lose(4321, 12);
    EXPECT_EQ(D("HighScore"), "0");
    RollUp();
    EXPECT_EQ(D("Score"), "4321");
    EXPECT_EQ(D("Time"), "12");
    EXPECT_EQ(D("Total"), "4321");
    EXPECT_EQ(D("HighScore"), "777");
    EXPECT_EQ(DiskInt("HighScore_1"), 777);
    EXPECT_FALSE(DiskHas(SaveKeys::BestScoreAll));
    EXPECT_FALSE(DiskHas(SaveKeys::TotalLevelDone));
}

TEST_F(DefeatPanel, SmallAndZeroScoresFinish) {
    Play();
    Lose(30, 3);  // a fiftieth of 30 is 0: the count would never move
    RollUp();
    EXPECT_EQ(D("Score"), "30");
    EXPECT_EQ(D("Total"), "30");

    Play();
    Lose(0, 3);  // nothing to count: the total stays at 0 and the best is not shown
    RollUp();
    EXPECT_EQ(D("Total"), "0");
    EXPECT_EQ(D("Time"), "3");
    EXPECT_EQ(D("HighScore"), "0");
    EXPECT_EQ(Sounding(FXSound::THIS()->FinishCountCoins), 0) << "the coin count was stopped";
}

TEST_F(DefeatPanel, EndlessRecordsTheRunAtOnceAndKeepsTheBest) {
    Play(GameState::EndlessScene);
    Saved::SetInt(SaveKeys::BestScoreAll, 99999);
    Saved::SetGold(100);
    Saved::Save();
    const std::uint64_t saves = engine.Get<Prefs>().Store().Generation();
    Manager()->SetScore(5000);
    Manager()->SetTIME(40);
    GameManagerBehavior::CoinsEarn() = 25;
    Manager()->Defeat();
    // Saved as the ship is lost, with the run's gold, in one save: the run
    // to share, even when lower, and the best endless score.
    EXPECT_EQ(engine.Get<Prefs>().Store().Generation(), saves + 1);
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), 102);
    EXPECT_EQ(DiskInt(SaveKeys::BestScoreAll), 5000);
    EXPECT_EQ(DiskInt(SaveKeys::HighScoreEndless), 5000);
    WaitFor("/Canvas_InGame/Panel_Defeat");
    ASSERT_TRUE(Shown("/Canvas_InGame/Panel_Defeat"));
    EXPECT_EQ(engine.Get<Prefs>().Store().Generation(), saves + 1) << "the panel saves nothing";
    EXPECT_EQ(DiskInt(SaveKeys::BestScoreAll), 5000);
    EXPECT_EQ(DiskInt(SaveKeys::HighScoreEndless), 5000);
    EXPECT_FALSE(DiskHas("HighScore_1"));
    RollUp();
    EXPECT_EQ(D("HighScore"), "5000");

    Play(GameState::EndlessScene);
    Lose(1200, 40);
    EXPECT_EQ(DiskInt(SaveKeys::BestScoreAll), 1200);
    EXPECT_EQ(DiskInt(SaveKeys::HighScoreEndless), 5000);
    RollUp();
    EXPECT_EQ(D("HighScore"), "5000");
}

// An idle endless run that scores nothing saves no result: the score to
// share and the endless best stay as they were.
TEST_F(DefeatPanel, AnEndlessRunScoringNothingSavesNoResult) {
    Play(GameState::EndlessScene);
    Saved::SetInt(SaveKeys::BestScoreAll, 3770);
    Saved::SetInt(SaveKeys::HighScoreEndless, 3770);
    Saved::Save();
    Lose(0, 12);
    RollUp();
    EXPECT_EQ(DiskInt(SaveKeys::BestScoreAll), 3770);
    EXPECT_EQ(DiskInt(SaveKeys::HighScoreEndless), 3770);
    EXPECT_EQ(D("HighScore"), "0");
}

TEST_F(DefeatPanel, EndlessGoldLabelShowsATenthOfTheCoins) {
    Play(GameState::EndlessScene);
    GameObject* label = engine.CreateObject("EndlessGold");
    label->SetActive(false);
    label->AddComponent<Text>();
    auto* earn = label->AddComponent<EndlessCoinEarn>();
    earn->CoinsEarnText = label->GetComponent<Text>();
    GameManagerBehavior::CoinsEarn() = 25;
    label->SetActive(true);
    EXPECT_EQ(earn->coinint, 2);
    EXPECT_EQ(label->GetComponent<Text>()->text, "2");
}

// The endless scene's defeat panel shows the gold the run earned, a tenth
// of its coins; a level's shows no such line.
TEST_F(DefeatPanel, TheEndlessDefeatPanelShowsTheGoldTheRunEarned) {
    Play(GameState::EndlessScene, "Endless");
    GameManagerBehavior::CoinsEarn() = 149;
    Lose(59247, 218);
    EXPECT_TRUE(Shown("/Canvas_InGame/Panel_Defeat/GoldEarned"));
    EXPECT_EQ(Label("/Canvas_InGame/Panel_Defeat/GoldEarned/Amount")->text, "14");

    Play(GameState::AdventureScene, "Level1");
    Lose(100, 10);
    EXPECT_EQ(Obj("/Canvas_InGame/Panel_Defeat/GoldEarned"), nullptr);
}

// What a continue brings back, whichever way it came.
void ExpectPlayResumed(PanelsFixture& f) {
    EXPECT_FALSE(f.Shown("/Canvas_InGame/Panel_Defeat"));
    EXPECT_FALSE(f.Manager()->gameOver);
    GameObject* ship = f.Obj("/Player_ingame");
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ship->activeInHierarchy());
    EXPECT_EQ(ship->transform.position(), glm::vec3(0, -3, 0));
    EXPECT_TRUE(f.Shown("/Canvas_InGame/PauseBtn"));
    EXPECT_TRUE(Music::THIS()->musicAudioSource->isPlaying());
    EXPECT_EQ(f.TheDefeat()->countTakeHeath, 1);
    for (const char* row : {"Score", "Time", "Total", "Bonus"}) {
        EXPECT_EQ(f.D(row), "0") << row;
        EXPECT_FALSE(f.Shown("/Canvas_InGame/Panel_Defeat/Board/" + std::string(row))) << row;
    }
}

TEST_F(DefeatPanel, TheHealthBoosterGivesOneFreeContinue) {
    Play();
    LevelManager::CheckBuyHeath() = 1;
    GameManagerBehavior::CoinsEarn() = 9;
    Lose(800, 20);
    adRequests.clear();
    Tap(Obj(kTakeHeath));
    EXPECT_EQ(Requests("ShowAd"), 0);
    EXPECT_EQ(LevelManager::CheckBuyHeath(), 0);
    ExpectPlayResumed(*this);
    Step();
    EXPECT_EQ(GameManagerBehavior::CoinsEarn(), 0) << "coins before the defeat are forfeited";

    // The next defeat of this play offers no continue.
    Lose(900, 30);
    EXPECT_FALSE(Shown(kTakeHeath));
    EXPECT_TRUE(Shown("/Canvas_InGame/Panel_Defeat/btn_Replay"));
}

TEST_F(DefeatPanel, AContinueAfterARewardedAdvert) {
    Play();
    Lose(800, 20);
    Tap(Obj(kTakeHeath));
    EXPECT_EQ(Requests("ShowAd"), 1);
    EXPECT_EQ(Defeat::isTakeHeath(), 1);
    // Nothing happens until the advert rewards the player; without one the
    // panel stays as it is.
    Run(1);
    EXPECT_TRUE(Shown("/Canvas_InGame/Panel_Defeat"));
    EXPECT_TRUE(Manager()->gameOver);
    EXPECT_EQ(Defeat::isTakeHeath(), 1);

    RewardAdvert();
    EXPECT_EQ(Defeat::isTakeHeath(), 0);
    ExpectPlayResumed(*this);

    Lose(900, 30);
    EXPECT_FALSE(Shown(kTakeHeath));
}

// The whole road through the real mediator: the continue's advert loads,
// shows, and the reward table's take-health slot pays the panel.
TEST_F(DefeatPanel, TheMediatorPaysTheContinueOnceItsAdvertShows) {
    auto network = std::make_unique<ScriptedAdNetwork>();
    network->onLoad = ScriptedAdNetwork::Answer::Succeed;
    network->onShow = ScriptedAdNetwork::Answer::Succeed;
    ScriptedAdNetwork* net = network.get();
    engine.Get<Advertising>().SetNetwork(std::move(network));
    engine.Get<PanelAds>().toMediator = true;
    Play();
    Lose(800, 20);
    Tap(Obj(kTakeHeath));
    EXPECT_EQ(net->Count("show"), 1);
    Run(0.2);
    EXPECT_EQ(Defeat::isTakeHeath(), 0);
    ExpectPlayResumed(*this);
}

TEST_F(DefeatPanel, AContinueOnlyWhileThePanelIsOpenAndOncePerPlay) {
    // A reward arriving for a panel that is not open continues nothing.
    Play();
    Defeat::isTakeHeath() = 1;
    Obj("/Canvas_InGame/Panel_Defeat")->GetComponent<Defeat>()->CallBackAfterWatchDovelAds();
    EXPECT_EQ(Defeat::isTakeHeath(), 0);
    EXPECT_EQ(TheDefeat()->countTakeHeath, 0);
    EXPECT_FALSE(Manager()->gameOver);

    // A second callback after the continue puts nothing back.
    Lose(800, 20);
    Tap(Obj(kTakeHeath));
    RewardAdvert();
    ASSERT_EQ(TheDefeat()->countTakeHeath, 1);
    Lose(900, 30);
    GameObject* ship = Obj("/Player_ingame");
    TheDefeat()->CallBackAfterWatchDovelAds();
    EXPECT_EQ(TheDefeat()->countTakeHeath, 1);
    EXPECT_TRUE(Shown("/Canvas_InGame/Panel_Defeat"));
    EXPECT_TRUE(Manager()->gameOver);
    EXPECT_FALSE(ship->activeInHierarchy());

    // The free continue keeps to the same rule.
    LevelManager::CheckBuyHeath() = 1;
    TheDefeat()->OnClick_TakeHeath();
    EXPECT_EQ(TheDefeat()->countTakeHeath, 1);
    EXPECT_TRUE(Manager()->gameOver);
}

TEST_F(DefeatPanel, ClosingThePanelDropsAWaitingAdvertReward) {
    Play();
    GameObject* beforePlay = Obj("/BeforePlayPanel");  // the level's own, switched off
    ASSERT_NE(beforePlay, nullptr);
    Lose(800, 20);
    Tap(Obj(kTakeHeath));
    ASSERT_EQ(Defeat::isTakeHeath(), 1);
    Tap(Obj("/Canvas_InGame/Panel_Defeat/btn_Replay"));
    EXPECT_TRUE(beforePlay->activeInHierarchy());
    EXPECT_EQ(Defeat::isTakeHeath(), 0);
    RewardAdvert();
    EXPECT_TRUE(Manager()->gameOver) << "no continue under the before-play panel";
}

TEST_F(DefeatPanel, ButtonsLeadWhereTheModeSays) {
    struct Case {
        GameState state;
        const char* button;
        const char* scene;
        GameState after;
    } cases[] = {
        {GameState::AdventureScene, "btn_Back", "Map_Level", GameState::BeforeStart},
        {GameState::EndlessScene, "btn_Back", "Main", GameState::HomeScene},
        {GameState::AdventureScene, "btn_Replay", "Level1", GameState::AdventureScene},
        {GameState::EndlessScene, "btn_Replay", "Level1", GameState::EndlessScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(static_cast<int>(c.state)));
        Play(c.state);
        Lose(800, 20);
        TheDefeat()->randomuniads = 2;
        adRequests.clear();
        const GameObject* before = Obj("/GameManager");
        Tap(Obj("/Canvas_InGame/Panel_Defeat/" + std::string(c.button)));
        EXPECT_EQ(SceneAfterFrame(), c.scene);
        EXPECT_EQ(TrackingSceneController::Current(), c.after);
        EXPECT_EQ(Time::timeScale(), 1);
        // Replay always asks for an advert; Back only when drawn so.
        EXPECT_EQ(Requests("ShowAd"), std::string(c.button) == "btn_Replay" ? 1 : 0);
        // An adventure replay opens the level's own before-play panel in
        // place; endless mode starts afresh.
        if (std::string(c.scene) == "Level1") {
            if (c.state == GameState::EndlessScene) {
                EXPECT_NE(Obj("/GameManager"), before);
            } else {
                EXPECT_EQ(Obj("/GameManager"), before);
                EXPECT_TRUE(Obj("/BeforePlayPanel")->activeInHierarchy());
            }
        }
    }
}

// A health booster belongs to the play it was bought for: left unused, it
// does not carry a free continue into the next play.
TEST_F(DefeatPanel, AnUnusedHealthBoosterEndsWithItsPlay) {
    struct Case {
        bool won;
        const char* button;
    } cases[] = {
        {true, "/Canvas_InGame/Panel_Victory/btn_Next"},
        {true, "/Canvas_InGame/Panel_Victory/btn_Replay"},
        {false, "/Canvas_InGame/Panel_Defeat/btn_Back"},
        {false, "/Canvas_InGame/Panel_Defeat/btn_Replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Play();
        LevelManager::CheckBuyHeath() = 1;
        if (c.won)
            Win(800, 20);
        else
            Lose(800, 20);
        Tap(Obj(c.button));
        EXPECT_EQ(LevelManager::CheckBuyHeath(), 0);
    }
    Play();
    LevelManager::CheckBuyHeath() = 1;
    Tap(Obj("/Canvas_InGame/PauseBtn"));
    Step();
    Obj("/Canvas_InGame/Panel_Pause/Board/btn_Home")->GetComponent<Button>()->Click();
    EXPECT_EQ(LevelManager::CheckBuyHeath(), 0);
}

TEST_F(DefeatPanel, TheBackKeyOnThePanelGoesBack) {
    Play();
    Lose(800, 20);
    BackKey();
    EXPECT_EQ(engine.scenes.Active().name, "Map_Level");
    EXPECT_EQ(TrackingSceneController::Current(), GameState::BeforeStart);
}

}  // namespace
}  // namespace pg::test
