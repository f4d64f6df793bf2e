// The level map: what the saved progress opens, marks and scrolls to, a tap
// on a level, the exit, the back key, and the loading scene.
#include <gtest/gtest.h>

#include <fstream>

#include "gamebase/SceneNames.h"
#include "levelplay/SpawnChicken.h"
#include "screens/EscapeEvent.h"
#include "screens/Loading.h"
#include "screens/MapFixture.h"
#include "screens/ScrollMain.h"

namespace pg::test {
namespace {

using LevelMap = MapFixture;

// All cases share one engine, so each pass restores the build list, trims it if asked, and reopens
// the map. Two separate limits are at work: saved progress sets the marker, lines and badges,
// while a button also needs its level in the build before it can be tapped. With 23 won but only
// levels 1 to 5 built, 5 buttons answer while 22 badges still show.
TEST_F(LevelMap, ProgressOpensMarksAndScrollsTheButtons) {
    struct Case {
        const char* name;
        int stored;     // "TotalLevelDone" as saved
        bool allBuilt;  // every level has its scene, or only levels 1 to 5
        int clickable;  // buttons 0 .. clickable - 1 can be tapped, no others
        int shown;      // lines 0 .. shown - 1 and badges on buttons 0 .. shown - 1
        // Negative progress counts as 0, and the marker stops at the last level: 3 won gives 4, 5
        // gives 6, and both 23 and 40 give 23.
        int marker;     // the marker's level, and the button the highlight sits on + 1
        // From three wins on this is (won - 1) / 23, with won capped at 23, so 5 won gives 4/23.
        // With no progress the view stays at 0.
        float scroll;   // the view's position after its first frame
    };
    const Case cases[] = {
        {"no progress", 0, false, 1, 0, 1, 0},
        {"three won", 3, false, 4, 3, 4, 2.0f / 23},
        {"five won, level 6 not built yet", 5, false, 5, 5, 6, 4.0f / 23},
        {"all won, levels 6 to 23 not built yet", 23, false, 5, 22, 23, 22.0f / 23},
        {"all won, all built", 23, true, 23, 22, 23, 22.0f / 23},
        {"a stored value past the last level", 40, true, 23, 22, 23, 22.0f / 23},
        {"a negative stored value", -4, false, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh list, the levels one case took out would still be missing in the next,
        // and the "all built" cases rely on the full list.
        engine.scenes.buildScenes.clear();
        InstallSceneLoader(engine);  // the shipped build list again
        if (!c.allBuilt) UnbuildLevelsFrom(6);
        OpenMap(c.stored);
        // The helpers below dereference Map() and index its vectors unchecked, so a missing map or
        // a short list has to stop the test here.
        ASSERT_NE(Map(), nullptr);
        ASSERT_EQ(Map()->btn_Level.size(), 23u);
        ASSERT_EQ(Map()->ConnectLV.size(), 22u);
        for (int i = 0; i < 23; ++i) {
            SCOPED_TRACE("button " + std::to_string(i));
            EXPECT_EQ(LevelButton(i)->interactable, i < c.clickable);
            EXPECT_EQ(LockShown(i), i >= c.clickable)
                << "a button that cannot be tapped looks locked";
            // The marker's own button carries no badge, even when its level is won: with all 23
            // won, button 22 has the marker and badges end at button 21.
            EXPECT_EQ(BadgeShown(i), i < c.shown);
            if (i < 22) {
                EXPECT_EQ(LineShown(i), i < c.shown);
            }
        }
        EXPECT_EQ(Map()->lastIndex, c.marker - 1);
        EXPECT_EQ(MarkerText(), std::to_string(c.marker));
        EXPECT_EQ(ZoneAt(), ButtonAt(c.marker - 1));
        EXPECT_NEAR(Scroll()->verticalNormalizedPosition, c.scroll, 1e-6);
        EXPECT_TRUE(Scroll()->inertia) << "inertia comes back after the first frame";
        EXPECT_EQ(Music::THIS()->musicAudioSource->clip, Music::THIS()->music[1])
            << "the map's track";
        EXPECT_EQ(adsRequests, std::vector<std::string>{"showMyBanner"});
        // The recorder keeps its entries from case to case; uncleared, the second opening would
        // compare two banner requests with one.
        adsRequests.clear();
    }
}

// The map marks the levels that bring a boss, and only those: what each
// level's turns release decides, not a list.
TEST_F(LevelMap, EveryLevelThatBringsABossIsMarkedSoOnTheMap) {
    std::vector<bool> boss;
    for (int k = 1; k <= 23; ++k) {
        Load("Level" + std::to_string(k));
        std::vector<SpawnChicken*> spawners;
        bool has = false;
        for (const auto& o : engine.Objects()) {
            // Only root objects are taken, because the search through children reaches the rest
            // from there.
            if (o->Parent() || o->IsTemplate() || o->IsDestroyed()) continue;
            o->GetComponentsInChildren(spawners, true);
        }
        // One boss-tagged prefab in any spawner is enough to mark the level, and empty prefab
        // slots are skipped.
        for (const SpawnChicken* s : spawners)
            for (const auto& t : s->waves.enemyPrefab)
                has = has || (t && t->CompareTag(Tags::boss));
        boss.push_back(has);
    }
    // A known boss level guards the scan itself: if it found none at all, a map without marks
    // would agree with it and pass.
    EXPECT_TRUE(boss[4]) << "Level5 brings the hen";
    OpenMap(0);
    for (int k = 1; k <= 23; ++k) {
        SCOPED_TRACE("Level" + std::to_string(k));
        const GameObject* button = LevelButton(k - 1)->gameObject();
        const Transform* mark = button->transform.Find("BossMark");
        EXPECT_EQ(mark != nullptr, boss[static_cast<size_t>(k - 1)]);
        if (mark) {
            // The map was opened with no progress, so this also requires the mark to show on
            // levels that are still locked.
            EXPECT_TRUE(mark->gameObject()->activeInHierarchy());
            EXPECT_EQ(mark->Find("Label")->gameObject()->GetComponent<Text>()->text, "BOSS");
        }
    }
}

// The taps here are pointer events at screen positions, unlike the fixture's Tap, which calls
// Click directly and would never notice a panel or badge lying over the button.
TEST_F(LevelMap, ATapOpensOnlyAnOpenLevelAndNothingThroughThePanel) {
    OpenMap(1);  // levels 1 and 2 open; 3 locked
    const auto tap = [this](int index) {
        const glm::vec2 at = UiCentre(LevelButton(index)->gameObject());
        RunFrame(engine, 1.0 / 60, {InputEvent::PointerDown(at)});
        RunFrame(engine, 1.0 / 60, {InputEvent::PointerUp(at)});
    };
    tap(2);
    EXPECT_TRUE(events.empty()) << "a locked level does not answer";
    EXPECT_FALSE(PanelShown());
    tap(0);
    ASSERT_EQ(events.size(), 1u) << "the open level's badge and lock catch no taps";
    EXPECT_TRUE(PanelShown());
    // Level 2 is open at this progress, so the panel is the only thing that can stop this tap.
    tap(1);
    EXPECT_EQ(events.size(), 1u) << "the panel covers the map";
    // The tap on button 0 saved 0; had the one on button 1 got through, this would read 1.
    EXPECT_EQ(DiskInt(SaveKeys::Level), 0);
}

// A negative result means the view is not moved, which is why zero progress leaves it at position
// 0.
TEST_F(LevelMap, TheFirstFrameScrollLeavesTheViewAloneUpToTwoLevelsWon) {
    for (int done : {0, 1, 2}) EXPECT_LT(ScrollMain::ScrollFor(done), 0) << done;
    EXPECT_FLOAT_EQ(ScrollMain::ScrollFor(3), 2.0f / 23);
    EXPECT_FLOAT_EQ(ScrollMain::ScrollFor(23), 22.0f / 23);
}

// One level goes by two numberings here: button 2 is saved as 2, but the marker, the panel and the
// event call it 3. The marker starts on button 5, since five levels are won.
TEST_F(LevelMap, TappingALevelMovesTheMarkerSavesItAndOpensThePanel) {
    BuildAllLevels();
    OpenMap(5);
    ASSERT_EQ(MarkerText(), "6");
    ASSERT_FALSE(BadgeShown(5));
    const int clicks = Clicks();
    Tap(2);
    EXPECT_TRUE(BadgeShown(5)) << "the level the marker left gets its badge";
    EXPECT_FALSE(BadgeShown(2)) << "the marker's level shows no badge";
    EXPECT_EQ(MarkerText(), "3");
    EXPECT_EQ(ZoneAt(), ButtonAt(2));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(DiskInt(SaveKeys::Level), 2) << "saved 0-based, and on disk";
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Panel()->text_Level->text, "LEVEL 3");
    EXPECT_FALSE(Shown("/EscapeGO")) << "the panel answers the back key now";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "Selectlevel");
    EXPECT_EQ(events[0].second, (MapCalls::Params{{"Level", "3"}})) << "1-based";
}

TEST_F(LevelMap, ExitAndTheBackKeyLeaveForTheHomeScreenInTheSameMode) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "exit button");
        BuildHome();
        OpenMap(0);
        const int clicks = Clicks();
        if (key) {
            BackKey();
        } else {
            // The click only asks for the load, so a further frame is needed to make it; BackKey
            // already runs two frames of its own.
            Map()->btn_Exit->Click();
            Step();
        }
        EXPECT_EQ(SceneName(), "Main");
        EXPECT_EQ(Clicks(), clicks + (key ? 0 : 1));
        EXPECT_EQ(TrackingSceneController::Current(), GameState::BeforeStart);
        // BuildHome appends an entry on every pass, so the one just added is taken off again.
        engine.scenes.buildScenes.pop_back();
    }
}

TEST_F(LevelMap, BackKeyWhileTheHomeScreenIsMissingStaysAndKeepsWorking) {
    std::erase(engine.scenes.buildScenes, std::string(SceneNames::Main));  // a build without it
    OpenMap(0);
    BackKey();
    EXPECT_EQ(SceneName(), "Map_Level");
    // The refused load must not leave the key waiting on it for good.
    BuildHome();
    // The map has not been reopened, so any state the refused press left behind would still be in
    // force for this one.
    BackKey();
    EXPECT_EQ(SceneName(), "Main");
}

TEST_F(LevelMap, BackKeyStartsNoLoadOverOneAlreadyOnItsWay) {
    // With a home screen in the build the key has somewhere to go, so ending in Level1 shows that
    // the pending load held it back.
    BuildHome();
    OpenMap(0);
    SceneManager::LoadScene("Level1");  // a button asked for this earlier in the frame
    BackKey();
    EXPECT_EQ(SceneName(), "Level1");
}

TEST_F(LevelMap, BackKeyOnThePanelClosesItAndOnlyIt) {
    // The home screen must be loadable, or a press leaking from the panel to the map would go
    // unnoticed.
    BuildHome();
    BuildAllLevels();
    OpenMap(3);
    Tap(1);
    ASSERT_TRUE(PanelShown());
    BackKey();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(Shown("/EscapeGO")) << "the map's back key is back";
    EXPECT_EQ(SceneName(), "Map_Level") << "the press that closed the panel did not leave the map";
    BackKey();
    EXPECT_EQ(SceneName(), "Main") << "the next press is the map's";
}

TEST_F(LevelMap, LoadingOpensTheSavedBuildIndexButNeverItself) {
    const int own = engine.scenes.BuildIndexOf("Loading");
    const int level1 = engine.scenes.BuildIndexOf("Level1");
    // A missing scene has a negative index, which would turn the "itself" case into a copy of the
    // "negative" one.
    ASSERT_GE(own, 0);
    struct Case {
        const char* name;
        bool stored;
        int index;
        const char* opens;
    };
    // An absent entry reads as 0 and opens the first scene of the build, while an index that is
    // out of range or the loading scene's own falls back to the map.
    const Case cases[] = {
        {"nothing saved: build index 0", false, 0, "Boot"},
        {"a level", true, level1, "Level1"},
        {"itself", true, own, "Map_Level"},
        {"past the build", true, 999, "Map_Level"},
        {"negative", true, -1, "Map_Level"},
    };
    // In this order: the first finds the entry absent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        if (c.stored) Saved::SetInt(SaveKeys::ScenesIDLoad, c.index);
        Load("Loading");
        // The two runs bracket the one-second wait: at 0.9 s the loading scene must still be
        // active, and by 1.1 s it must have gone.
        Run(0.9);
        EXPECT_EQ(SceneName(), "Loading") << "a second of game time first";
        Run(0.2);
        EXPECT_EQ(SceneName(), c.opens);
    }
}

}  // namespace
}  // namespace pg::test
