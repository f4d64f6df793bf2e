// The shipped levels and endless mode are wired as a level must be to play
// to its end: each turn has one last spawner (or the turn never ends), every
// chicken's path leads somewhere, a turn's other children lay blasts, the
// formation drops, the HUD counts this level and a boss comes last. Whether
// they can be won is the simulator's check (tools/CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levelplay/DesTroyParticle.h"
#include "levelplay/EffectTNT.h"
#include "levelplay/GameFixture.h"
#include "levelplay/LevelManager.h"
#include "levelplay/MapMove.h"
#include "levelplay/RandomBulletEnemy.h"
#include "levelplay/SpawnChicken.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace pg::test {
namespace {

using LevelScenes = GameFixture;

TEST_F(LevelScenes, EachLevelIsWiredToPlayItsTurnsToTheEnd) {
    struct Case {
        const char* scene;
        int number;
        size_t turns;
        bool loops, huntsAlone, stones, mines;  // what the level teaches
        const char* boss;                       // the last turn's boss, if any
    };
    const Case cases[] = {{"Level1", 1, 3, false, false, false, true, ""},
                          {"Level2", 2, 4, true, true, false, false, ""},
                          {"Level3", 3, 5, true, true, true, false, ""},
                          {"Level4", 4, 4, true, true, true, false, ""},
                          {"Level5", 5, 4, true, true, true, false, "BossHen"},
                          {"Level6", 6, 5, true, false, false, true, ""},
                          {"Level7", 7, 5, true, false, true, false, ""},
                          {"Level8", 8, 5, true, true, true, false, ""},
                          {"Level9", 9, 6, true, true, true, true, ""},
                          {"Level10", 10, 5, true, true, true, true, "BossRooster"},
                          {"Level11", 11, 6, true, true, true, true, ""},
                          {"Level12", 12, 6, true, true, true, true, ""},
                          {"Level13", 13, 6, true, true, true, true, ""},
                          {"Level14", 14, 7, true, true, true, true, ""},
                          {"Level15", 15, 6, true, true, true, true, "BossHenFrost"},
                          {"Level16", 16, 7, true, true, false, true, ""},
                          {"Level17", 17, 7, true, true, true, true, ""},
                          {"Level18", 18, 8, true, true, true, true, ""},
                          {"Level19", 19, 8, true, true, true, true, ""},
                          {"Level20", 20, 7, true, true, true, true, "BossRoosterIron"},
                          {"Level21", 21, 9, true, true, true, true, ""},
                          {"Level22", 22, 10, true, true, true, true, ""},
                          {"Level23", 23, 14, true, true, true, true, "BossEmperor"},
                          {"Endless", 1, 25, true, true, true, true, "BossRoosterIron"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const bool endless = std::string(c.scene) == "Endless";
        GameManagerBehavior* gm =
            OpenLevel(endless ? GameState::EndlessScene : GameState::AdventureScene, c.scene);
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
        bool loops = false, huntsAlone = false, stones = false, mines = false;
        std::string boss;
        for (size_t t = 0; t < manager->Level.size(); ++t) {
            const auto& turn = manager->Level[t];
            ASSERT_TRUE(turn);
            SCOPED_TRACE(turn->name);
            EXPECT_FALSE(turn->activeSelf()) << "the sequencer switches it on";
            int last = 0;
            // When each spawner releases its last chicken; the one marked last
            // must be clearly after the rest (each wait can run a frame
            // over), or the turn can end before the others are out.
            float markedEnd = -1, othersEnd = -1;
            for (size_t k = 0; k < turn->transform.childCount(); ++k) {
                GameObject* child = turn->transform.GetChild(k)->gameObject();
                auto* spawner = child->GetComponent<SpawnChicken>();
                if (!spawner) {
                    // Anything else in a turn is a flare whose follow-ups are
                    // blasts, each with its place in the playfield.
                    auto* flare = child->GetComponent<DesTroyParticle>();
                    ASSERT_NE(flare, nullptr) << child->name << " is neither spawner nor flare";
                    ASSERT_FALSE(flare->particle.empty());
                    ASSERT_EQ(flare->place.size(), flare->particle.size());
                    for (size_t m = 0; m < flare->particle.size(); ++m) {
                        ASSERT_TRUE(flare->particle[m]);
                        EXPECT_NE(flare->particle[m]->GetComponent<EffectTNT>(), nullptr);
                        EXPECT_LE(std::abs(flare->place[m].x), 3.4f);
                        EXPECT_GT(flare->place[m].y, -5.5f);
                    }
                    mines = true;
                    continue;
                }
                last += spawner->lastSpawnChicken;
                const float end =
                    spawner->timeBeginWaves +
                    static_cast<float>(spawner->waves.enemyPrefab.size() - 1) * spawner->timeSpawn;
                float& slot = spawner->lastSpawnChicken ? markedEnd : othersEnd;
                slot = std::max(slot, end);
                EXPECT_TRUE(spawner->ChickenHouse);
                const auto& w = spawner->waves;
                ASSERT_EQ(w.enemyPrefab.size(), w.numberWave.size());
                ASSERT_FALSE(w.enemyPrefab.empty());
                for (size_t i = 0; i < w.enemyPrefab.size(); ++i) {
                    ASSERT_TRUE(w.enemyPrefab[i]);
                    const bool isBoss = w.enemyPrefab[i]->CompareTag("boss");
                    if (isBoss) boss = w.enemyPrefab[i]->name;
                    if (isBoss && t + 1 == manager->Level.size()) {
                        EXPECT_FALSE(spawner->lastSpawnChicken)
                            << "the boss is out before the turn's last chicken";
                    }
                    stones |= w.enemyPrefab[i]->name == "Stone";
                    loops |= spawner->loop && !isBoss;
                    huntsAlone |= spawner->huntAlone;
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
        EXPECT_EQ(mines, c.mines);
        EXPECT_EQ(boss, c.boss) << "the last boss met";

        Step();
        EXPECT_EQ(gm->Level_Infor->text,
                  endless ? std::string("ENDLESS MODE") : "LEVEL " + std::to_string(c.number));
        EXPECT_EQ(gm->MaxWave(), static_cast<int>(c.turns));
    }
}

// The mines a level's turns will lay are made before play: a blast destroys
// itself, so each mine needs a copy of its own, and none may be made in play.
TEST_F(LevelScenes, EveryMineALevelWillLayIsMadeBeforePlay) {
    for (const char* scene : {"Level1", "Level9", "Level23", "Endless"}) {
        SCOPED_TRACE(scene);
        const bool endless = std::string(scene) == "Endless";
        OpenLevel(endless ? GameState::EndlessScene : GameState::AdventureScene, scene);
        Step();
        std::vector<DesTroyParticle*> flares;
        Obj("/Turns")->GetComponentsInChildren(flares, /*includeInactive=*/true);
        ASSERT_FALSE(flares.empty());
        GameObject* mine = flares.front()->particle.front().Get();
        size_t laid = 0;
        for (const DesTroyParticle* f : flares) {
            for (const auto& m : f->particle) EXPECT_EQ(m.Get(), mine) << "one mine template";
            laid += f->particle.size();
        }
        EXPECT_EQ(engine.pool.FreeCount(mine), laid);
    }
}

// Level1 teaches moving: a ship that never moves is lost to the mine laid
// where it starts, before the level can be won. The lesson is fair: the mine
// is drawn above the ship, inside a ring as wide as its blast, for the whole
// of a fuse long enough to act on, and the defeat says what it was.
TEST_F(LevelScenes, ALevel1ShipThatNeverMovesIsLostToTheMineItCouldSee) {
    GameManagerBehavior* gm = OpenLevel(GameState::AdventureScene, "Level1");
    ASSERT_NE(gm, nullptr);
    GameObject* ship = Obj("/Player_ingame");
    ASSERT_NE(ship, nullptr);
    const glm::vec3 start = ship->transform.position();
    int shipTop = 0;
    std::vector<SpriteRenderer*> shipSprites;
    ship->GetComponentsInChildren(shipSprites, /*includeInactive=*/true);
    for (const SpriteRenderer* r : shipSprites) shipTop = std::max(shipTop, r->sortingOrder);

    EffectTNT* blast = nullptr;
    double laidAt = -1, burstAt = -1;
    for (int i = 0; i < 60 * 30 && !gm->gameOver; ++i) {
        Step();
        for (const auto& o : engine.Objects()) {
            auto* tnt = o->GetComponent<EffectTNT>();
            if (!tnt || o->IsTemplate() || !o->activeInHierarchy()) continue;
            if (laidAt < 0) {
                laidAt = engine.time.time;
                blast = tnt;
                const Transform* look = o->transform.Find("Look");
                const Transform* reach = o->transform.Find("Reach");
                ASSERT_TRUE(look && reach);
                Step();  // the look has copied the body
                const SpriteRenderer* drawn = look->gameObject()->GetComponent<SpriteRenderer>();
                EXPECT_EQ(drawn->sprite, "mine");
                EXPECT_GT(drawn->sortingOrder, shipTop)
                    << "the mine is drawn above the ship it lies under";
                EXPECT_GE(reach->gameObject()->GetComponent<SpriteRenderer>()->size.x,
                          2 * tnt->maxRadius - 1e-4f)
                    << "the ring shows all the blast reaches";
            }
            if (tnt->isPlaying() && burstAt < 0) burstAt = engine.time.time;
        }
    }
    ASSERT_NE(blast, nullptr) << "a mine was laid";
    EXPECT_GE(burstAt - laidAt, 2.9) << "seen for its whole fuse before it can hit";
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(gm->checkDefeat, 1) << "lost, not won";
    EXPECT_TRUE(blast->isPlaying()) << "the mine's blast took it";
    EXPECT_EQ(ship->transform.position(), start) << "the ship was never moved";

    Step();
    const Text* cause = Obj("/Canvas_InGame/DeathCause/Line")->GetComponent<Text>();
    EXPECT_TRUE(cause->gameObject()->activeInHierarchy()) << "the defeat says what it was";
    EXPECT_NE(cause->text.find("MINE"), std::string::npos) << cause->text;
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
