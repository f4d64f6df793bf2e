// The shipped levels 1 to 3 are wired as a level must be to play to its end:
// each turn has one last spawner (or the turn never ends), every chicken's
// path leads somewhere, the formation drops and the HUD counts this level.
// Whether they can be won is the simulator's check (tools/CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "levelplay/GameFixture.h"
#include "levelplay/LevelManager.h"
#include "levelplay/MapMove.h"
#include "levelplay/RandomBulletEnemy.h"
#include "levelplay/SpawnChicken.h"

namespace pg::test {
namespace {

using LevelScenes = GameFixture;

TEST_F(LevelScenes, EachLevelIsWiredToPlayItsTurnsToTheEnd) {
    struct Case {
        int number;
        size_t turns;
        bool loops, huntsAlone, stones;  // what the level teaches
    };
    const Case cases[] = {{1, 3, false, false, false},
                          {2, 4, true, true, false},
                          {3, 5, true, true, true},
                          {4, 4, true, true, true},
                          {5, 4, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Level" + std::to_string(c.number));
        GameManagerBehavior* gm =
            OpenLevel(GameState::AdventureScene, "Level" + std::to_string(c.number));
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->scenesValue, c.number);
        ASSERT_NE(Obj("/Player_ingame"), nullptr);
        ASSERT_NE(Obj("/CleanupZone"), nullptr);
        EXPECT_NE(Obj("/Space0")->GetComponent<MapMove>(), nullptr);
        EXPECT_NE(Obj("/Space1")->GetComponent<MapMove>(), nullptr);
        auto* fire = Obj("/ChickenHouse")->GetComponent<RandomBulletEnemy>();
        ASSERT_NE(fire, nullptr);
        ASSERT_EQ(fire->bulletPrefab.size(), 3u);
        for (const auto& egg : fire->bulletPrefab) EXPECT_TRUE(egg);
        EXPECT_TRUE(fire->itemPrefab && fire->PowerPrefab && fire->chickenDieEF);
        ASSERT_EQ(fire->GunPrefab.size(), 3u);

        auto* manager = Obj("/LevelManager")->GetComponent<LevelManager>();
        ASSERT_EQ(manager->Level.size(), c.turns);
        bool loops = false, huntsAlone = false, stones = false;
        for (const auto& turn : manager->Level) {
            ASSERT_TRUE(turn);
            SCOPED_TRACE(turn->name);
            EXPECT_FALSE(turn->activeSelf()) << "the sequencer switches it on";
            int last = 0;
            // When each spawner releases its last chicken; the one marked last
            // must be clearly after the rest (each wait can run a frame
            // over), or the turn can end before the others are out.
            float markedEnd = -1, othersEnd = -1;
            for (size_t k = 0; k < turn->transform.childCount(); ++k) {
                auto* spawner =
                    turn->transform.GetChild(k)->gameObject()->GetComponent<SpawnChicken>();
                ASSERT_NE(spawner, nullptr);
                last += spawner->lastSpawnChicken;
                const float end =
                    spawner->timeBeginWaves +
                    static_cast<float>(spawner->waves.enemyPrefab.size() - 1) * spawner->timeSpawn;
                float& slot = spawner->lastSpawnChicken ? markedEnd : othersEnd;
                slot = std::max(slot, end);
                loops |= spawner->loop;
                huntsAlone |= spawner->huntAlone;
                EXPECT_TRUE(spawner->ChickenHouse);
                const auto& w = spawner->waves;
                ASSERT_EQ(w.enemyPrefab.size(), w.numberWave.size());
                ASSERT_FALSE(w.enemyPrefab.empty());
                for (size_t i = 0; i < w.enemyPrefab.size(); ++i) {
                    ASSERT_TRUE(w.enemyPrefab[i]);
                    stones |= w.enemyPrefab[i]->name == "Stone";
                    const auto* path = spawner->PathByNumber(w.numberWave[i]);
                    ASSERT_NE(path, nullptr) << "chicken " << i;
                    ASSERT_GE(path->size(), 2u) << "chicken " << i;
                    for (const auto& point : *path) EXPECT_TRUE(point) << "chicken " << i;
                }
            }
            EXPECT_EQ(last, 1) << "one spawner ends the turn";
            EXPECT_GE(markedEnd, othersEnd + 0.2f) << "the spawner marked last releases last";
        }
        EXPECT_EQ(loops, c.loops);
        EXPECT_EQ(huntsAlone, c.huntsAlone);
        EXPECT_EQ(stones, c.stones);

        Step();
        EXPECT_EQ(gm->Level_Infor->text, "LEVEL " + std::to_string(c.number));
        EXPECT_EQ(gm->MaxWave(), static_cast<int>(c.turns));
    }
}

TEST_F(LevelScenes, ALevelEnteredOutsideBothModesShowsNoCaptionAndNoPower) {
    GameManagerBehavior* gm = OpenLevel(GameState::HomeScene, "Level3");
    ASSERT_NE(gm, nullptr);
    Step();
    EXPECT_EQ(gm->Level_Infor->text, "") << "not another level's caption";
    EXPECT_EQ(gm->powerText->text, "");
}

}  // namespace
}  // namespace pg::test
