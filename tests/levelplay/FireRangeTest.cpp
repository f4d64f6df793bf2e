// The shipped firing range is wired as the enemy fire expects: its formation
// drops all three eggs from its chickens onto the game's ship, a health
// booster's shield takes the first hit and the next one loses the level, and
// items fall down the field.
#include <gtest/gtest.h>

#include <set>

#include "RegisterGame.h"
#include "gamebase/SaveKeys.h"
#include "levelplay/BulletEnemy.h"
#include "levelplay/FireFixture.h"
#include "levelplay/RandomBulletEnemy.h"
#include "platform/app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/Camera.h"
#include "player/MoveItem.h"
#include "player/Player.h"

namespace pg::test {
namespace {

using Range = FireFixture;

TEST_F(Range, EggsFallOnTheShipThroughItsShield) {
    Boot();
    Saved::SetInt(SaveKeys::BoughtItem, 3);
    Load("FireRange");
    Frame();
    GameObject* house = Obj("/ChickenHouse");
    ASSERT_NE(house, nullptr);
    const auto* fire = house->GetComponent<RandomBulletEnemy>();
    ASSERT_TRUE(fire && fire->begin);
    ASSERT_GE(house->transform.childCount(), 2u);
    std::set<glm::vec2, bool (*)(const glm::vec2&, const glm::vec2&)> chickens(
        [](const glm::vec2& a, const glm::vec2& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
    for (GameObject* c : house->Children()) {
        EXPECT_EQ(c->tag, "enemy");
        chickens.insert(glm::vec2(c->transform.position()));
    }
    Player* ship = Player::instance().Get();
    ASSERT_NE(ship, nullptr);
    ASSERT_TRUE(ship->saveZone);

    int falling = 0;
    for (const auto& o : engine.Objects())
        if (auto* item = o->GetComponent<MoveItem>(); item && o->activeInHierarchy())
            falling += item->targetPosition.y < item->startPosition.y;
    EXPECT_GE(falling, 3) << "items come down the field";

    std::set<int> looks;
    bool shieldWent = false;
    for (int i = 0; i < 50 * 120 && !Manager()->gameOver; ++i) {
        Frame();
        for (int k = 0; k < 3; ++k) {
            for (GameObject* egg : SpawnedFrom(fire->bulletPrefab[static_cast<size_t>(k)].Get())) {
                const auto* b = egg->GetComponent<BulletEnemy>();
                if (b->Started()) continue;
                looks.insert(k);
                EXPECT_EQ(chickens.count(glm::vec2(b->startPosition)), 1u) << "from a chicken";
            }
        }
        if (!ship->saveZone && !shieldWent) {
            shieldWent = true;
            EXPECT_TRUE(Shown("/Player_ingame")) << "the shield took the first hit";
        }
    }
    EXPECT_TRUE(shieldWent);
    EXPECT_TRUE(Manager()->gameOver) << "a later egg lost the level";
    EXPECT_FALSE(Shown("/Player_ingame"));
    EXPECT_EQ(looks.size(), 3u);
}

// The range as a player meets it in the window: the finger drags the ship,
// parked clear of the chickens' columns, into the first falling item, which
// powers it up.
TEST(RangeInTheWindow, TheFingerDragsTheShipIntoAPowerItem) {
    Assets::SetRoots({PG_ASSETS_DIR});
    HeadlessBackend backend(720, 1280);
    RegisterGameTypes();
    Runtime runtime(backend);
    runtime.Boot("FireRange");
    auto frame = [&] {
        backend.SetFrameSeconds(1.0 / 50);
        runtime.Frame(1.0 / 50);
    };
    frame();
    GameObject* root = GameObject::Find("Player_ingame");
    Player* ship = Player::instance().Get();
    ASSERT_TRUE(root && ship);
    auto screenOf = [](glm::vec3 w) { return glm::vec2(Camera::main()->WorldToScreenPoint(w)); };
    auto dragTo = [&](glm::vec3 to) {
        backend.PointerMove(screenOf(to));
        frame();
        EXPECT_NEAR(root->transform.position().x, to.x, 0.02f);
        EXPECT_NEAR(root->transform.position().y, to.y, 0.02f);
    };

    backend.PointerDown(screenOf(root->transform.position()));
    frame();
    // Left of every column the eggs fall down.
    for (float x = 0; x > -3.3f; x -= 0.3f) dragTo({x, -3, -2});
    GameObject* power = nullptr;
    for (const auto& o : runtime.engine().Objects())
        if (auto* item = o->GetComponent<MoveItem>();
            item && item->valueItem == 4 && o->activeInHierarchy())
            power = o.get();
    ASSERT_NE(power, nullptr);
    for (int i = 0; i < 50 * 10 && power->transform.position().y > -1.5f; ++i) frame();
    ASSERT_TRUE(root->activeInHierarchy()) << "no egg falls out here";
    const glm::vec3 at = power->transform.position();
    for (float x = -3.3f; x < at.x; x += 0.3f) dragTo({x, -3, -2});
    dragTo({at.x, -3, -2});
    for (int i = 0; i < 50 && !ship->Power; ++i) frame();
    EXPECT_TRUE(ship->Power) << "the power item was taken";
    EXPECT_EQ(ship->valuegun, 12);
}

}  // namespace
}  // namespace pg::test
