// The before-play panel: the boosters' prices and the one-per-opening rule,
// the charge at the start, and what closing, reopening and a failed start
// leave behind; on the map and in a level scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "levelplay/RandomBulletEnemy.h"
#include "platform/data/DataError.h"
#include "player/Player.h"
#include "screens/EscapeEventBack.h"
#include "screens/MapFixture.h"

namespace pg::test {
namespace {

// Adds to MapFixture what these tests share: opening the panel with a chosen balance, finding a
// booster's button by its item number, and two observations, the bought look and the number of
// refusal sounds.
struct BeforePlayPanel : MapFixture {
    // The map with every level built and the panel open on level `index`.
    void OpenPanel(int gold, int index = 2) {
        // The levels go into the build first because a start for a level the build does not list
        // is refused. Tests call OpenPanel again for each case, so each case gets its own map and
        // balance. The index counts from 0: the default 2 is the third level.
        BuildAllLevels();
        OpenMap(22, gold);
        Tap(index);
        Step();
    }
    // Anything other than kBullet or kPower falls through to the health button, kNone included, so
    // a caller that may hold kNone must check for it before tapping.
    Button* Booster(int item) const {
        switch (item) {
            case BeforePlay::kBullet:
                return Panel()->btn_Bullet.Get();
            case BeforePlay::kPower:
                return Panel()->btn_Power.Get();
            default:
                return Panel()->btn_Heath.Get();
        }
    }
    // The bought look is a full white, opaque tint on the button's target graphic, compared
    // exactly.
    bool LooksBought(int item) const { return Booster(item)->Target()->color == glm::vec4(1); }
    // Counts over everything the device has played so far, so a test takes the number before a tap
    // and compares it with the number after, rather than expecting an absolute value.
    int Refusals() const {
        int n = 0;
        for (const auto& r : device.Played()) n += r.clip == "DisActiveBtn";
        return n;
    }
};

TEST_F(BeforePlayPanel, PricesAndOneBoosterPerOpening) {
    using B = BeforePlay;
    struct Case {
        const char* name;
        int gold;
        std::vector<int> taps;  // boosters tapped, in order
        int bought;             // the item saved as "BoughtItem"
        int shown;              // the balance the panel shows
        // The health booster's flag, which goes to 1 at the purchase itself and stays 0 for the
        // other boosters.
        int checkBuyHeath;
    };
    // The prices at work are 3000 for bullet, 2000 for power and 8000 for health. In the first
    // case 2999 misses bullet by one, then power leaves 2999 - 2000 = 999. In the third, bullet
    // leaves 5000 - 3000 = 2000, exactly the price of power, so the refusal there can come only
    // from the one-per-opening rule.
    const Case cases[] = {
        {"2999: no bullet, power leaves 999, then nothing",
         2999,
         {B::kBullet, B::kPower, B::kHeath, B::kBullet, B::kPower},
         B::kPower,
         999,
         0},
        {"exactly 8000: health leaves 0", 8000, {B::kHeath}, B::kHeath, 0, 1},
        {"5000: bullet leaves 2000, then power refused though affordable",
         5000,
         {B::kBullet, B::kPower},
         B::kBullet,
         2000,
         0},
        {"1999: nothing at all", 1999, {B::kBullet, B::kPower, B::kHeath}, B::kNone, 1999, 0},
        {"plenty: health first, then no other",
         50000,
         {B::kHeath, B::kBullet},
         B::kHeath,
         42000,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPanel(c.gold);
        ASSERT_EQ(PanelGold(), std::to_string(c.gold));
        // Taken once the panel is open, so that the difference counts the booster taps alone;
        // refused taps are part of it.
        const int clicks = Clicks();
        for (int item : c.taps) Buy(Booster(item));
        EXPECT_EQ(Clicks(), clicks + static_cast<int>(c.taps.size())) << "every tap clicks";
        EXPECT_EQ(DiskInt(SaveKeys::BoughtItem), c.bought) << "saved at once";
        EXPECT_EQ(PanelGold(), std::to_string(c.shown));
        EXPECT_EQ(Panel()->gold, c.shown);
        EXPECT_EQ(LevelManager::CheckBuyHeath(), c.checkBuyHeath);
        for (int item : {B::kBullet, B::kPower, B::kHeath})
            EXPECT_EQ(LooksBought(item), item == c.bought) << "booster " << item;
        // The panel already shows the reduced balance while the saved gold is untouched: in the
        // first case 999 is shown and 2999 is on disk.
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), c.gold) << "the price waits for the start";
        Panel()->OnClick_BackBeforePlay();
    }
}

// A refused tap is answered: the booster shakes and settles where it was,
// the refusal sound plays after the click, and a word says why.
TEST_F(BeforePlayPanel, ARefusedTapShakesTheBoosterSoundsAndSaysWhy) {
    struct Case {
        const char* name;
        int gold;
        std::vector<int> taps;  // the last one is refused
        const char* words;
    };
    const Case cases[] = {
        {"too little gold", 1999, {BeforePlay::kPower}, "NOT ENOUGH GOLD"},
        {"one per opening",
         50000,
         {BeforePlay::kPower, BeforePlay::kBullet},
         "ONE BOOSTER PER PLAY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPanel(c.gold);
        const GameObject* card = Obj("/BeforePlayPanel/Frame/Refused/Card");
        ASSERT_FALSE(card->activeInHierarchy()) << "nothing to say yet";
        // Buys all but the last tap. Writing i + 1 < size keeps the unsigned arithmetic from
        // wrapping, and with a single tap the loop does not run, so the first case goes straight
        // to its refusal.
        for (size_t i = 0; i + 1 < c.taps.size(); ++i) Buy(Booster(c.taps[i]));
        EXPECT_FALSE(card->activeInHierarchy()) << "a purchase is no refusal";
        auto* rect = Booster(c.taps.back())->GetComponent<RectTransform>();
        // The resting place is read before the refused tap; read afterwards, it could already
        // include part of the shake.
        const glm::vec2 rest = rect->anchoredPosition;
        const int refusals = Refusals();
        Buy(Booster(c.taps.back()));
        EXPECT_EQ(Refusals(), refusals + 1);
        EXPECT_TRUE(card->activeInHierarchy());
        EXPECT_EQ(Obj("/BeforePlayPanel/Frame/Refused/Card/Label")->GetComponent<Text>()->text,
                  c.words);
        // Keeps the largest sideways offset seen over six frames of 0.05 s, 0.3 s in all, because
        // a single sample could fall just as the booster crosses its resting place.
        float moved = 0;
        for (int i = 0; i < 6; ++i) {
            Step(0.05);
            moved = std::max(moved, std::abs(rect->anchoredPosition.x - rest.x));
        }
        EXPECT_GT(moved, 3) << "it shakes";
        // Long enough for both the shake and the message card to finish; the position is then
        // compared exactly, so no small drift may remain.
        Run(2.5, 0.1);
        EXPECT_EQ(rect->anchoredPosition, rest) << "and settles where it was";
        EXPECT_FALSE(card->activeInHierarchy());
        Panel()->OnClick_BackBeforePlay();
    }
}

TEST_F(BeforePlayPanel, EachOpeningPopsTheFrameUpAndSettlesIt) {
    OpenPanel(0);
    // The second round shows that the frame starts small again on a reopening, instead of keeping
    // the scale of 1 it had reached in the first.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first opening" : "reopened");
        const auto scale = [this] { return Obj("/BeforePlayPanel/Frame")->transform.localScale.x; };
        Step(0.05);
        EXPECT_LT(scale(), 0.95f) << "starts small";
        Run(0.5, 0.05);
        EXPECT_FLOAT_EQ(scale(), 1) << "settles at its own size";
        Panel()->OnClick_BackBeforePlay();
        Tap(1);
    }
}

TEST_F(BeforePlayPanel, OpeningDropsWhatAnEarlierOpeningLeft) {
    BuildAllLevels();
    OpenMap(5, 9000);
    // The leftovers are written after the map has opened and before the tap, so it is the panel's
    // opening that has to clear them, not the loading of the map.
    Saved::SetInt(SaveKeys::BoughtItem, BeforePlay::kHeath);
    Saved::SetInt(SaveKeys::Bought, 7);
    LevelManager::CheckBuyHeath() = 1;  // a health booster a won level never used
    Tap(4);
    EXPECT_EQ(DiskInt(SaveKeys::BoughtItem), 0);
    EXPECT_EQ(DiskInt(SaveKeys::Bought), 0);
    EXPECT_EQ(LevelManager::CheckBuyHeath(), 0) << "no free continue without a purchase";
    // Levels are tapped by an index from 0 and shown from 1, so index 4 reads as level 5.
    EXPECT_EQ(Panel()->text_Level->text, "LEVEL 5");
}

TEST_F(BeforePlayPanel, StartChargesTheBoosterAndOpensTheLevel) {
    for (bool buy : {false, true}) {
        SCOPED_TRACE(buy ? "power bought" : "nothing bought");
        OpenPanel(5000, 0);
        if (buy) Buy(Booster(BeforePlay::kPower));
        // Counted after the purchase, so the booster's own click is not mistaken for the start
        // button's.
        const int clicks = Clicks();
        Panel()->btn_Start->Click();
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_EQ(Panel()->sceneName, "Level1");
        // Checked before any frame runs: the click itself writes the charge, 5000 - 2000 = 3000,
        // ahead of the level's loading.
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), buy ? 3000 : 5000);
        EXPECT_EQ(DiskInt(SaveKeys::BoughtItem), buy ? BeforePlay::kPower : 0);
        EXPECT_EQ(TrackingSceneController::Current(), GameState::AdventureScene);
        Step();
        EXPECT_EQ(SceneName(), "Level1");
        ASSERT_NE(Manager(), nullptr);
        EXPECT_EQ(Manager()->scenesValue, 1);
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), buy ? 3000 : 5000) << "the level leaves it";
    }
}

TEST_F(BeforePlayPanel, TheLevelAppliesTheBoosterBoughtOnTheMapOnce) {
    for (int item :
         {BeforePlay::kNone, BeforePlay::kBullet, BeforePlay::kPower, BeforePlay::kHeath}) {
        SCOPED_TRACE("booster " + std::to_string(item));
        OpenPanel(20000, 0);
        // Without this check kNone would tap health, the button Booster falls back to.
        if (item != BeforePlay::kNone) Buy(Booster(item));
        Panel()->btn_Start->Click();
        Step();  // the level loads at the end of this frame
        Step();  // and starts on the next
        ASSERT_EQ(SceneName(), "Level1");
        auto* fire = Obj("/ChickenHouse")->GetComponent<RandomBulletEnemy>();
        ASSERT_NE(fire, nullptr);
        ASSERT_TRUE(Player::instance());
        // Compares two truths, so it also fails if another booster, or none, leaves the rate at
        // 15. The line below does the same for the ship's saveZone.
        EXPECT_EQ(fire->rateSpawnItem == 15, item == BeforePlay::kBullet);
        EXPECT_EQ(Player::instance()->saveZone, item == BeforePlay::kHeath);
        // Unlike the saved item, which the level resets to 0, the health flag stays at 1 after the
        // level starts.
        EXPECT_EQ(LevelManager::CheckBuyHeath(), item == BeforePlay::kHeath ? 1 : 0);
        EXPECT_EQ(Saved::GetInt(SaveKeys::BoughtItem), 0) << "applied once";
        // Holds for kNone too, whose price therefore has to be 0.
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), 20000 - BeforePlay::PriceOf(item));
    }
}

TEST_F(BeforePlayPanel, ASecondTapOnStartChargesNothingMore) {
    OpenPanel(5000, 0);
    Buy(Booster(BeforePlay::kPower));
    Panel()->btn_Start->Click();
    // No frame runs between the two clicks, so the second reaches a panel whose level is still
    // waiting to load. A second charge would leave 1000 instead of 3000.
    Panel()->btn_Start->Click();
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), 3000);
}

TEST_F(BeforePlayPanel, StartChecksTheBalanceAsItIsNow) {
    struct Case {
        const char* name;
        // The change is applied after power has been chosen at 2500. With +5000 the start saves
        // 2500 + 5000 - 2000 = 5500, where saving the panel's old figure would lose the reward.
        // With -1500 only 1000 is left, less than the 2000 power costs.
        int change;  // gold won or spent elsewhere while the panel was open
        bool starts;
        int gold;  // saved after the tap on start
        int boughtItem;
    };
    const Case cases[] = {
        {"a reward came in: it is kept", +5000, true, 5500, BeforePlay::kPower},
        {"gold went elsewhere: the booster is dropped, nothing is charged", -1500, false, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPanel(2500, 0);
        Buy(Booster(BeforePlay::kPower));
        Saved::AddGold(c.change);
        Panel()->btn_Start->Click();
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), c.gold);
        EXPECT_EQ(DiskInt(SaveKeys::BoughtItem), c.boughtItem);
        Step();
        EXPECT_EQ(SceneName(), c.starts ? "Level1" : "Map_Level");
        if (!c.starts) {
            EXPECT_EQ(PanelGold(), "1000") << "the panel shows what there is";
            EXPECT_FALSE(LooksBought(BeforePlay::kPower));
            // Bullet is refused for want of gold, 1000 against 3000.
            Buy(Booster(BeforePlay::kBullet));
            EXPECT_EQ(DiskInt(SaveKeys::BoughtItem), 0) << "too little now for any booster";
        }
    }
}

TEST_F(BeforePlayPanel, NoChargeWhenTheLevelIsNotThereOrDoesNotLoad) {
    // Level 9 listed in the build, but its scene will not load: refused.
    OpenPanel(9000, 8);
    // The capture copies the present builder before the new one replaces it. Captured by
    // reference, the wrapper would end up calling itself without end for every scene other than
    // Level9.
    engine.scenes.builder = [build = engine.scenes.builder](Engine& e, const std::string& name) {
        if (name == "Level9") throw DataError("scenes/Level9.json", "", "no such scene file");
        return build(e, name);
    };
    Buy(Booster(BeforePlay::kBullet));
    Panel()->btn_Start->Click();
    Step();  // the engine refuses the load at the end of this frame
    Step();  // and the panel, still here, hands the charge back
    EXPECT_EQ(SceneName(), "Map_Level");
    // The saved gold is whole again at 9000, while the panel goes on showing 9000 - 3000 = 6000,
    // because the choice of bullet survives the failed load.
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), 9000);
    EXPECT_EQ(TrackingSceneController::Current(), GameState::BeforeStart);
    EXPECT_EQ(PanelGold(), "6000") << "the booster is still chosen";

    // A level not in the build at all: nothing is asked for or charged.
    engine.scenes.buildScenes.erase(
        std::find(engine.scenes.buildScenes.begin(), engine.scenes.buildScenes.end(), "Level9"));
    // The same panel is still open with bullet chosen, so this start would have something to
    // charge if the build list were not consulted.
    Panel()->btn_Start->Click();
    Step();
    EXPECT_EQ(SceneName(), "Map_Level");
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), 9000);
}

TEST_F(BeforePlayPanel, ClosingWithoutStartingLeavesNoBoosterAndGivesTheBackKeyBack) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        OpenPanel(9000);
        Buy(Booster(BeforePlay::kHeath));
        // The flag is set by the purchase, before any start, which is why closing the panel has to
        // take it back.
        ASSERT_EQ(LevelManager::CheckBuyHeath(), 1);
        if (key)
            BackKey();
        else
            Panel()->btn_Back->Click();
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(DiskInt(SaveKeys::BoughtItem), 0) << "no free booster in the next play";
        EXPECT_EQ(LevelManager::CheckBuyHeath(), 0) << "no free continue either";
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), 9000);
        // The map's own back key object, off while the panel is open, has to return, or the back
        // key would do nothing on the map.
        EXPECT_TRUE(Shown("/EscapeGO"));
        EXPECT_EQ(SceneName(), "Map_Level");
    }
}

// The panel's shop button swaps its frame for the coin store; the store's
// close button or the back key gives the frame back, the panel staying
// open, and gold bought meanwhile buys a booster at once.
TEST_F(BeforePlayPanel, TheShopButtonOpensTheCoinStoreOverThePanel) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "close button");
        OpenPanel(1000);
        // This refused tap must not use up the opening's one purchase, since the same booster is
        // bought further down once there is gold for it.
        Buy(Booster(BeforePlay::kBullet));
        EXPECT_EQ(DiskInt(SaveKeys::BoughtItem), 0) << "too little gold";
        const int clicks = Clicks();
        Obj("/BeforePlayPanel/Frame/btn_Shop")->GetComponent<Button>()->Click();
        Step();
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_TRUE(Shown("/BeforePlayPanel/Shop"));
        EXPECT_FALSE(Shown("/BeforePlayPanel/Frame"));
        Saved::AddGold(5000);  // as a pack bought in the store pays it
        Step();
        if (key)
            BackKey();
        else
            Obj("/BeforePlayPanel/Shop/Frame/btn_Close")->GetComponent<Button>()->Click();
        Step();
        EXPECT_FALSE(Shown("/BeforePlayPanel/Shop"));
        EXPECT_TRUE(Shown("/BeforePlayPanel/Frame"));
        EXPECT_TRUE(PanelShown()) << "one press closes the store only";
        EXPECT_FALSE(Shown("/EscapeGO")) << "the map's back key still rests";
        // The panel picks up 1000 + 5000 = 6000 without being closed and reopened.
        EXPECT_EQ(PanelGold(), "6000");
        Buy(Booster(BeforePlay::kBullet));
        EXPECT_EQ(DiskInt(SaveKeys::BoughtItem), BeforePlay::kBullet);
        EXPECT_EQ(PanelGold(), "3000");
        Panel()->btn_Back->Click();
        Step();
    }
}

TEST_F(BeforePlayPanel, ReopeningAllowsAFreshChoice) {
    OpenPanel(5000);
    Buy(Booster(BeforePlay::kPower));
    Panel()->btn_Back->Click();
    // Reopens on another level than the first time, with no reload of the map between, so whatever
    // the first choice left on the panel would still show.
    Tap(3);
    EXPECT_EQ(Panel()->count, 0);
    EXPECT_FALSE(LooksBought(BeforePlay::kPower)) << "the old purchase's look is gone";
    // Power's 2000 was never taken from the saved gold, so the full balance is back.
    EXPECT_EQ(PanelGold(), "5000");
    Buy(Booster(BeforePlay::kBullet));
    EXPECT_EQ(DiskInt(SaveKeys::BoughtItem), BeforePlay::kBullet);
    EXPECT_TRUE(LooksBought(BeforePlay::kBullet));
    EXPECT_EQ(PanelGold(), "2000");
}

TEST_F(BeforePlayPanel, EveryLevelOfTheBuildHoldsItsOwnPanelThatLeadsToTheMap) {
    int levels = 0;
    // Walks a copy of the build list, so the loop does not depend on the engine's own list staying
    // put while Boot and Load run.
    for (const std::string& scene : std::vector<std::string>(engine.scenes.buildScenes)) {
        // Keeps names that begin with "Level" followed by a digit: "Level10" passes, while
        // "Map_Level" does not, as the match must be at position 0. The size test comes before
        // scene[5] is read.
        if (scene.rfind("Level", 0) != 0 || scene.size() < 6 || !std::isdigit(scene[5])) continue;
        SCOPED_TRACE(scene);
        ++levels;
        Boot();
        Load(scene);
        ASSERT_NE(Panel(), nullptr);
        EXPECT_FALSE(PanelShown());
        EXPECT_TRUE(Panel()->inGame);
        auto* key = Obj("/BeforePlayPanel")->GetComponent<EscapeEventBack>();
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->sceneName, "Map_Level");
        EXPECT_FALSE(key->leaveTheApplication);
    }
    // Keeps the test from passing on an empty loop, should no scene name match the filter.
    EXPECT_GE(levels, 5);
}

TEST_F(BeforePlayPanel, TheLevelsOwnPanelReplaysOrGoesBackToTheMap) {
    struct Case {
        const char* name;
        bool start;  // start again, else back
        bool key;    // the back key rather than the button
        const char* opens;
        GameState state;
    };
    const Case cases[] = {
        {"start replays the level", true, false, "Level2", GameState::AdventureScene},
        {"back button: the map, mode unchanged", false, false, "Map_Level",
         GameState::AdventureScene},
        {"back key: the map", false, true, "Map_Level", GameState::AdventureScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        TrackingSceneController::THIS()->gameState = GameState::AdventureScene;
        // The saved level counts from 0, so 1 goes with the scene Level2 and the label "LEVEL 2".
        Saved::SetInt(SaveKeys::Level, 1);
        Saved::SetGold(2500);
        Load("Level2");
        Step();
        ASSERT_NE(Panel(), nullptr);
        EXPECT_FALSE(PanelShown()) << "closed during play";
        Obj("/BeforePlayPanel")->SetActive(true);  // as a replay opens it
        Step();
        EXPECT_EQ(Panel()->text_Level->text, "LEVEL 2");
        EXPECT_EQ(PanelGold(), "2500");
        Buy(Booster(BeforePlay::kPower));
        if (c.start) {
            Panel()->btn_Start->Click();
            Step();
        } else if (c.key) {
            // No Step follows, unlike the two buttons: the map must already be the active scene
            // when BackKey returns.
            BackKey();
        } else {
            Panel()->btn_Back->Click();
            Step();
        }
        EXPECT_EQ(SceneName(), c.opens);
        EXPECT_EQ(TrackingSceneController::Current(), c.state);
        // Power costs 2000, so a replay leaves 2500 - 2000 = 500; going back leaves the balance
        // whole although power had been chosen.
        EXPECT_EQ(DiskInt(SaveKeys::GOLD), c.start ? 500 : 2500);
        if (!c.start) {
            EXPECT_EQ(DiskInt(SaveKeys::BoughtItem), 0);
        }
    }
}

}  // namespace
}  // namespace pg::test
