// The shipped flock data: every enemy template is wired as the spawners,
// the guns and the hit flash expect, and the turns test level plays out as
// a level should: chickens fly in, settle, sway and dive at the ship.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levelplay/FireFixture.h"
#include "levelplay/LevelManager.h"
#include "levelplay/MoveEnemy.h"
#include "levelplay/RandomBulletEnemy.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "player/Player.h"

namespace pg::test {
namespace {

struct FlockData : FireFixture {
    // Switches off the ship's guns and the formation's eggs.
    void HoldFire() {
        for (auto& gun : Obj("/Player_ingame/Player")->GetComponent<Player>()->StypeGun)
            if (gun) gun->SetActive(false);
        Obj("/ChickenHouse")->GetComponent<RandomBulletEnemy>()->SetEnabled(false);
    }
};

TEST_F(FlockData, EnemyTemplatesCarryTheirOwnHealthScoreAndKindAndAHitFlash) {
    struct Kind {
        const char* name;
        int value;  // ChickenValue: the death sound
    };
    const Kind kinds[] = {{"chicken_white", 1},
                          {"chicken_red", 1},
                          {"chicken_blue", 1},
                          {"chicken_gold", 1},
                          {"stone", 2}};
    std::set<std::pair<int, int>> seen;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        GameObject* t = Template(k.name);
        EXPECT_EQ(t->tag, "enemy");
        EXPECT_NE(t->GetComponent<Collider2D>(), nullptr);
        auto* me = t->GetComponent<MoveEnemy>();
        ASSERT_NE(me, nullptr);
        EXPECT_EQ(me->ChickenValue, k.value);
        EXPECT_GT(me->Heath, 0);
        EXPECT_GT(me->scoreBonus, 0);
        EXPECT_TRUE(me->EF_PlayerDie);
        seen.insert({me->Heath, me->scoreBonus});
        // A bullet flashes the first animator among the enemy's children.
        auto* flash = t->GetComponentInChildren<Animator>(true);
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->controller, "hit_flash");
    }
    EXPECT_EQ(seen.size(), std::size(kinds)) << "each kind its own health and score";
}

TEST_F(FlockData, TheTurnsTestLevelFliesInSwaysAndDives) {
    OpenLevel(GameState::AdventureScene, "TurnsTest");
    auto* manager = Obj("/LevelManager")->GetComponent<LevelManager>();
    GameObject* house = Obj("/ChickenHouse");
    // Only the flock is watched: no shots thin it and no eggs end the play.
    HoldFire();
    Frame();
    EXPECT_EQ(Manager()->MaxWave(), 3);
    EXPECT_TRUE(Shown("/Canvas_InGame/WaveLabel"));

    bool dived = false;
    size_t most = 0;
    for (double t = 0; t < 11; t += 0.02) {
        Frame(0.02);
        most = std::max(most, house->transform.childCount());
        for (const auto& o : engine.Objects())
            if (auto* me = o->activeInHierarchy() ? o->GetComponent<MoveEnemy>() : nullptr)
                dived |= me->beginHunt;
    }
    EXPECT_TRUE(Obj("/Turns/Turn1")->activeSelf());
    EXPECT_TRUE(manager->spawnedAll);
    EXPECT_EQ(most, 14u) << "both spawners' chickens joined the formation";
    EXPECT_TRUE(house->GetComponent<Animator>()->GetBool("move"));
    EXPECT_NE(house->transform.position().x, 0) << "swaying";
    EXPECT_TRUE(dived);
    EXPECT_TRUE(house->GetComponent<RandomBulletEnemy>()->begin) << "this turn drops eggs";
}

TEST_F(FlockData, TheTurnsTestLevelPlaysItsThreeTurnsToTheVictory) {
    OpenLevel(GameState::AdventureScene, "TurnsTest");
    auto* manager = Obj("/LevelManager")->GetComponent<LevelManager>();
    GameManagerBehavior* gm = Manager();
    // The guns' part, by hand: each turn is shot down as soon as it is all
    // out, before dives can reach the ship.
    HoldFire();
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        GameObject* current = Obj("/Turns/Turn" + std::to_string(turn));
        for (double t = 0; t < 10 && !(current->activeSelf() && manager->spawnedAll); t += 0.02)
            Frame(0.02);
        ASSERT_TRUE(current->activeSelf() && manager->spawnedAll);
        std::vector<GameObject*> enemies;
        engine.FindAllWithTag("enemy", enemies);
        EXPECT_GT(enemies.size(), 0u);
        for (GameObject* e : enemies) Recycle(e);
        Frame(0.02);
        ASSERT_TRUE(Obj("/Player_ingame")->activeSelf());
        EXPECT_EQ(gm->Wave(), turn);
    }
    EXPECT_TRUE(gm->gameOver);
}

}  // namespace
}  // namespace pg::test
