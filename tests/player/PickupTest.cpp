// Items and coins in play, driven through the engine with the real
// templates: the fall and its end, what the ship's touch does, the coin's
// count and flight, and the effects returning to the pool.
#include <gtest/gtest.h>

#include <string>

#include "ShipFixture.h"
#include "platform/core/Pool.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/CoinController.h"

namespace pg::test {
namespace {

using Pickups = ShipFixture;

// --- items -------------------------------------------------------------------

struct FallCase {
    const char* name;
    glm::vec3 start, target;
    bool stays;  // still in play at its end point
};

class ItemFall : public ShipFixture, public ::testing::WithParamInterface<FallCase> {};

TEST_P(ItemFall, AnUncaughtItemLeavesOnlyBelowMinusSix) {
    const FallCase& c = GetParam();
    Open();
    ShipRoot()->transform.SetPosition(3, 4, -2);  // out of the way
    GameObject* item = Spawn(Template("item_power"));
    auto* move = item->GetComponent<MoveItem>();
    move->startPosition = c.start;
    move->targetPosition = c.target;
    move->speed = 6;

    Frame();
    EXPECT_EQ(item->transform.position(), c.start) << "the fall begins where its spawner said";
    Frame();
    const glm::vec3 next = item->transform.position();
    EXPECT_NEAR(next.y, c.start.y - 6 * kFrame, 1e-3) << "at its own speed";
    EXPECT_FLOAT_EQ(next.x, c.start.x);
    RunGame(glm::length(c.target - c.start) / 6 + 0.5);
    EXPECT_EQ(item->activeInHierarchy(), c.stays);
    if (c.stays) {
        EXPECT_EQ(item->transform.position(), c.target);
        RunGame(3);
        EXPECT_TRUE(item->activeInHierarchy()) << "it waits there for the ship";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ItemFall,
    ::testing::Values(FallCase{"LevelStartPowerEndsAtMinusSix", {0, 6, 1}, {0, -6, 1}, true},
                      FallCase{"KillDropFallsFifteen", {1, 2, 1}, {1, -13, 1}, false},
                      FallCase{"ShortFallStopsAboveTheEdge", {-2, 1, 1}, {-2, -4, 1}, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Pickups, AnItemActsOnlyOnTheShipAndShowsItsPickup) {
    Open();
    // A plain collider at the item's place is not the ship.
    GameObject* other = engine().CreateObject("Chicken");
    other->tag = "enemy";
    other->AddComponent<CircleCollider2D>()->radius = 0.4f;
    other->transform.SetPosition(-2, 2, 0);
    GameObject* item = Spawn(Template("item_levelup"), {-2, 2, 1});
    auto* move = item->GetComponent<MoveItem>();
    move->startPosition = move->targetPosition = {-2, 2, 1};
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(item->activeInHierarchy());
    EXPECT_EQ(Ship()->valuegun, 1);
    EXPECT_EQ(Started("PlayerGetItem"), 0);

    Catch("item_levelup");
    EXPECT_EQ(Ship()->valuegun, 2);
    EXPECT_EQ(Started("PlayerGetItem"), 1);
    EXPECT_EQ(InPlay("FX_TakeItem"), 1);
    RunGame(1);
    EXPECT_EQ(InPlay("FX_TakeItem"), 0) << "the sparks go back to the pool when done";
}

TEST_F(Pickups, UnknownItemValuesOnlyShowThePickup) {
    Open();
    GameObject* item = Spawn(Template("item_gun1"), Ship()->transform().position());
    auto* move = item->GetComponent<MoveItem>();
    move->startPosition = move->targetPosition = Ship()->transform().position();
    move->valueItem = 9;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(item->activeInHierarchy());
    EXPECT_EQ(Started("PlayerGetItem"), 1);
    EXPECT_EQ(Ship()->valuegun, 1);
    EXPECT_EQ(Ship()->numberStypeLast, 0);
    EXPECT_FALSE(Ship()->Power);
}

// Changing the gun style is heard: unmounting the old gun ends its loop
// alone, not the pick-up, nor another one-shot, sounding on the effects
// source the shipped player shares with the gun loop.
TEST_F(Pickups, AGunChangeEndsTheOldLoopAndLeavesThePickUpSounding) {
    Open();
    const FXSound* fx = FXSound::THIS();
    ASSERT_TRUE(fx && fx->SoundGun && fx->SoundGun.Get() == fx->fxSound.Get());
    ASSERT_EQ(Sounding(fx->PlayerGun1), 1);
    fx->fxSound->PlayOneShot(fx->coinPickup[0]);
    Catch("item_gun2");
    EXPECT_EQ(Sounding(fx->PlayerGetItem), 1) << "the pick-up";
    EXPECT_EQ(Sounding(fx->coinPickup[0]), 1) << "the one-shot before it";
    EXPECT_EQ(Sounding(fx->PlayerGun1), 0) << "the old gun's loop";
    EXPECT_EQ(Sounding(fx->PlayerGun2), 1) << "the new gun's loop";
    EXPECT_TRUE(fx->fxSound->isPlaying());
}

// --- coins -------------------------------------------------------------------

TEST_F(Pickups, ACoinCountsAtTheTouchEvenIfTheLevelEndsBeforeItArrives) {
    Open();
    const int gold = Saved::Gold();
    GameObject* coin = Spawn(Template("coin"), Ship()->transform().position());
    GameObject* trail = coin->transform.GetChild(0)->gameObject();
    EXPECT_FALSE(trail->activeSelf()) << "the trail shows only in flight";
    Frame();
    ASSERT_EQ(GameManagerBehavior::CoinsEarn(), 1);
    EXPECT_TRUE(coin->activeInHierarchy()) << "still on its way";
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_GE(Started("coinPickup"), 1);
    EXPECT_EQ(InPlay("FX_CoinCollect"), 1);
    Level()->Victory();
    EXPECT_EQ(Saved::Gold(), gold + 1) << "the level's gold includes the coin in flight";

    // It heads for the counter at the top left; the ship chasing it does not
    // take it again.
    const glm::vec3 from = coin->transform.position();
    Frame();
    const glm::vec3 next = coin->transform.position();
    EXPECT_LT(next.x, from.x);
    EXPECT_GT(next.y, from.y);
    for (int i = 0; i < 8 && coin->activeInHierarchy(); ++i) {
        // Off it and back on: a fresh touch each time.
        ShipRoot()->transform.SetPosition(i % 2 ? coin->transform.position()
                                                : glm::vec3(3, -5, -2));
        Frame();
    }
    EXPECT_EQ(GameManagerBehavior::CoinsEarn(), 1);
    RunGame(0.2);
    EXPECT_FALSE(coin->activeInHierarchy()) << "recycled 0.2 s after the touch";
    RunGame(0.5);
    EXPECT_EQ(InPlay("FX_CoinCollect"), 0) << "its animation hands the sparkle back";
}

TEST_F(Pickups, OnlyTheShipCollectsACoin) {
    Open();
    GameObject* other = engine().CreateObject("Egg");
    other->AddComponent<CircleCollider2D>()->radius = 0.4f;
    other->transform.SetPosition(-2, 2, 0);
    GameObject* coin = Spawn(Template("coin"), {-2, 2, 0});
    coin->GetComponent<Rigidbody2D>()->gravityScale = 0;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(GameManagerBehavior::CoinsEarn(), 0);
    EXPECT_TRUE(coin->activeInHierarchy());
    EXPECT_FALSE(coin->transform.GetChild(0)->gameObject()->activeSelf());
}

TEST_F(Pickups, ASpecialCoinFliesToTheCounterUncountedAndSwitchesOff) {
    Open();
    GameObject* coin = Spawn(Template("coin_homing_flight"), Ship()->transform().position());
    auto* controller = coin->GetComponent<CoinController>();
    EXPECT_TRUE(coin->transform.GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(coin->GetComponent<CircleCollider2D>()->enabled()) << "out of the ship's reach";
    const glm::vec3 counter = Camera::main()->ScreenToWorldPoint(
        {52 * 1.0f, 1280 - 56 * 1.0f, 0});  // the counter's centre at 720 x 1280
    int frames = 0;
    while (coin->activeSelf() && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(controller->moveSpecial);
    // It reached the counter; the body's fall in the step after the last
    // one moves it by a hair before it goes out.
    const glm::vec3 end = coin->transform.position();
    EXPECT_LT(glm::length(glm::vec2(end - counter)), 0.1f) << end.x << "," << end.y;
    EXPECT_EQ(GameManagerBehavior::CoinsEarn(), 0);
    // t grows by a physics step each step: 1 after 50 steps of 0.02 s.
    EXPECT_NEAR(frames, 50, 2);
}

}  // namespace
}  // namespace pg::test
