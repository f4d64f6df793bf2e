// The homing bullet's chase and lifetime, the blast's growing trigger and
// its end, effects that clean up after themselves, and the clean-up zone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "levelplay/BulletDuoiPlayer.h"
#include "levelplay/EffectTNT.h"
#include "levelplay/FireFixture.h"

namespace pg::test {
namespace {

using Effects = FireFixture;

// Folds an angle difference into the range above -180 up to 180, so two angles a whole turn apart
// compare as equal. std::fmod keeps the sign of its argument, so both corrections are needed: -270
// becomes 90 and 270 becomes -90.
float Wrap(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180) a += 360;
    if (a > 180) a -= 360;
    return a;
}

// --- the homing bullet ----------------------------------------------------------

struct TurnCase {
    const char* name;
    // Offset from the bullet to the ship in x and y only; the test adds the depth difference of -2
    // itself.
    glm::vec2 toShip;
    float rotation;  // degrees: its up points at the ship
};

class Homing : public FireFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Homing, StepsAtItsSpeedTowardsTheShipNoseFirst) {
    const TurnCase& c = GetParam();
    Boot();
    const glm::vec3 from{0.5f, 1, 0};  // bullets fly at depth 0, the ship at -2
    Add(R"({"name": "Player_ingame", "position": [)" + std::to_string(from.x + c.toShip.x) + ", " +
        std::to_string(from.y + c.toShip.y) + ", -2]}");
    GameObject* b = Spawn(Template("bullet_homing"), from);
    const float speed = b->GetComponent<BulletDuoiPlayer>()->speed;
    Frame(0.1);
    // The bullet has run one frame, so this difference is one step, measured in all three
    // dimensions. For the Up case the way to the ship is (0, 4, -2), about 4.47 long, and the step
    // has to point along it, not along the flat (0, 4).
    const glm::vec3 step = b->transform.position() - from;
    const glm::vec3 toShip{c.toShip, -2};
    EXPECT_NEAR(glm::length(step), speed * 0.1f, 1e-4) << "its whole speed";
    EXPECT_NEAR(glm::dot(glm::normalize(step), glm::normalize(toShip)), 1, 1e-5)
        << "straight at the ship, its depth included";
    // For the Down case 180 and -180 are the same heading. Their plain difference is a full turn,
    // which Wrap brings back to 0.
    EXPECT_NEAR(Wrap(b->transform.rotationZ() - c.rotation), 0, 1e-3);
}

// Near the ship part of each step goes into depth, so the bullet closes in
// on it no faster than its speed, and it ends on the ship's own place.
TEST_F(Effects, AHomingBulletClosesInNoFasterThanItsSpeed) {
    Boot();
    const glm::vec3 ship{0, -3, -2};
    Add(R"({"name": "Player_ingame", "position": [0, -3, -2]})");
    const glm::vec3 from{0.3f, -3, 0};
    GameObject* b = Spawn(Template("bullet_homing"), from);
    const float step = b->GetComponent<BulletDuoiPlayer>()->speed * 0.1f;
    // The first step has to end short of the ship, about 2.02 away, or the checks below would
    // measure the arrival and not the speed.
    ASSERT_LT(step, glm::length(ship - from));
    Frame(0.1);
    const glm::vec3 at = b->transform.position();
    EXPECT_NEAR(glm::length(ship - from) - glm::length(ship - at), step, 1e-4);
    // Across the field the bullet has 0.3 to go out of about 2.02 in all, so only some 15 percent
    // of the step shows in x; the rest goes into depth.
    EXPECT_NEAR(0.3f - at.x, step * 0.3f / glm::length(ship - from), 1e-4)
        << "only the step's share of the way across";
    // Two more seconds let it arrive. The exact comparison then demands that it stops on the
    // ship's place and does not swing past it from frame to frame.
    for (int i = 0; i < 20; ++i) Frame(0.1);
    EXPECT_EQ(b->transform.position(), ship);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, Homing,
    ::testing::Values(TurnCase{"Up", {0, 4}, 0}, TurnCase{"Right", {4, 0}, -90},
                      TurnCase{"Left", {-4, 0}, 90}, TurnCase{"Down", {0, -4}, 180},
                      TurnCase{"UpRight", {3, 3}, -45}, TurnCase{"DownLeft", {-3, -3}, 135}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Effects, AHomingBulletLivesItsTimeWhetherOrNotTheShipIsThere) {
    for (const bool shipThere : {false, true}) {
        SCOPED_TRACE(shipThere ? "ship far away" : "no ship");
        Boot();
        if (shipThere) Add(R"({"name": "Player_ingame", "position": [0, -30, -2]})");
        GameObject* b = Spawn(Template("bullet_homing"), {1, 4, -2});
        // Set between the spawn and the first frame, so the bullet has not yet run a frame with
        // the template's own lifetime.
        b->GetComponent<BulletDuoiPlayer>()->timeDieBullet = 3;
        b->transform.SetRotationZ(30);
        // The checks stand at 2.9 and 3.1 seconds and skip 3.0, because a sum of thirty steps of
        // 0.1 can land on either side of the limit.
        for (int i = 0; i < 29; ++i) Frame(0.1);
        ASSERT_TRUE(b->activeInHierarchy()) << "after 2.9 s";
        if (!shipThere) {
            EXPECT_EQ(b->transform.position(), glm::vec3(1, 4, -2)) << "it waits for a ship";
            EXPECT_FLOAT_EQ(b->transform.rotationZ(), 30);
        }
        Frame(0.1);
        Frame(0.1);
        EXPECT_FALSE(b->activeInHierarchy()) << "after 3.1 s";
        EXPECT_EQ(engine.pool.FreeCount(Template("bullet_homing")), 1u);
    }
}

// --- the blast --------------------------------------------------------------------

TEST_F(Effects, ABlastGrowsFifteenStepsToItsMaximumThenSwitchesOff) {
    Boot();
    GameObject* g = Spawn(Template("blast"), {0, 2, 0});
    auto* tnt = g->GetComponent<EffectTNT>();
    auto* ring = tnt->circleCollider2D.Get();
    ASSERT_NE(ring, nullptr);
    // These two values fix the count of steps: from 0.5 to 2 by 0.1 a step is fifteen. If the
    // template changes either, the 15 and the formula in the loop below have to change too.
    ASSERT_EQ(tnt->maxRadius, 2);
    ASSERT_EQ(ring->radius, 0.5f);
    Frame(0.02);
    EXPECT_FALSE(ring->enabled()) << "off until it goes off";
    EXPECT_EQ(ring->radius, 0.5f);

    tnt->Play();
    EXPECT_TRUE(ring->enabled());
    EXPECT_TRUE(tnt->parS->isPlaying());
    // Counted from after Play, in fixed-step passes and not in frames, so the expected radius
    // holds even when a frame runs no fixed step or more than one.
    const uint64_t base = engine.PassCount(WaitKind::FixedStep);
    for (int i = 0; i < 40; ++i) {
        Frame(0.02);
        const uint64_t steps = engine.PassCount(WaitKind::FixedStep) - base;
        SCOPED_TRACE("after " + std::to_string(steps) + " steps");
        // After step 15 the radius is 0.5 + 1.5 = 2 and the ring is still on. The step after that
        // switches it off, so the full size is in force for one step.
        if (steps <= 15) {
            EXPECT_TRUE(ring->enabled());
            EXPECT_NEAR(ring->radius, 0.5f + 0.1f * static_cast<float>(steps), 1e-4);
        } else {
            EXPECT_FALSE(ring->enabled());
            EXPECT_FALSE(tnt->isPlaying());
            EXPECT_NEAR(ring->radius, 2, 1e-4);
        }
    }
    // Played again it keeps its size: the ring goes off at the next step.
    tnt->Play();
    EXPECT_TRUE(ring->enabled());
    Frame(0.02);
    EXPECT_FALSE(ring->enabled());
    EXPECT_NEAR(ring->radius, 2, 1e-4);
}

TEST_F(Effects, ABlastIsGoneFiveRealSecondsAfterItWentOff) {
    Boot();
    // Held through a Ref because the object is destroyed during the test; the Ref then tests
    // false, where a raw pointer would dangle.
    Ref<GameObject> g = Spawn(Template("blast"), {0, 0, 0});
    Frame(0.02);
    g->GetComponent<EffectTNT>()->Play();
    // At this scale the 5.1 seconds played below are only about 2.55 of game time, so a five
    // second timer running on game time would still be waiting at the end.
    engine.time.timeScale = 0.5f;  // the finger is lifted: game time runs at half speed
    Play(4.9, 0.02);
    ASSERT_TRUE(g) << "after 4.9 s";
    EXPECT_TRUE(g->activeInHierarchy());
    Play(0.2, 0.02);
    EXPECT_FALSE(g) << "destroyed outright, not kept in the pool";
    EXPECT_EQ(engine.pool.FreeCount(Template("blast")), 0u);
}

// --- effects that clean up after themselves ----------------------------------------

TEST_F(Effects, AnEffectSpawnsItsFollowUpsWhenItsParticlesAreDoneThenReturns) {
    Boot();
    GameObject* fx = Spawn(Template("fx_with_followups"), {0, 0, 0});
    Play(0.2, 0.02);
    ASSERT_TRUE(fx->activeInHierarchy());
    // The follow-ups may not appear while the effect's own particles still play, so none are out
    // at 0.2 seconds. They come with its return, somewhere before 0.4.
    EXPECT_TRUE(SpawnedFrom("followup_a").empty());
    Play(0.2, 0.02);
    EXPECT_FALSE(fx->activeInHierarchy());
    EXPECT_EQ(engine.pool.FreeCount(Template("fx_with_followups")), 1u);
    const auto a = SpawnedFrom("followup_a");
    const auto b = SpawnedFrom("followup_b");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0]->transform.position(), glm::vec3(1, 1, 0));
    EXPECT_EQ(b[0]->transform.position(), glm::vec3(-2, 0.5f, 3));

    // Spawned again, it plays again from the start.
    fx = Spawn(Template("fx_with_followups"), {0, 0, 0});
    // The same two checkpoints as in the first run. Any time carried over from that run would end
    // the effect before the first of them.
    Play(0.2, 0.02);
    EXPECT_TRUE(fx->activeInHierarchy());
    Play(0.2, 0.02);
    EXPECT_FALSE(fx->activeInHierarchy());
    // The follow-ups of the first run are still out, so the second run brings the count to two.
    EXPECT_EQ(SpawnedFrom("followup_a").size(), 2u);
}

TEST_F(Effects, TheDeathEffectsPlayOutAndReturnToThePool) {
    Boot();
    for (const char* name : {"fx_chicken_die", "fx_ship_explosion"}) {
        SCOPED_TRACE(name);
        GameObject* fx = Spawn(Template(name), {1, 1, 0});
        auto* ps = fx->GetComponent<ParticleSystem>();
        Frame(0.02);
        EXPECT_GT(ps->particleCount(), 0) << "it shows at once";
        // The effect has to last past 0.32 seconds and be back in the pool by 1.82, which leaves
        // its exact length free to vary between the two.
        Play(0.3, 0.02);
        EXPECT_TRUE(fx->activeInHierarchy()) << "not cut short";
        Play(1.5, 0.02);
        EXPECT_FALSE(fx->activeInHierarchy());
        EXPECT_EQ(engine.pool.FreeCount(Template(name)), 1u);
    }
}

// --- the clean-up zone --------------------------------------------------------------

TEST_F(Effects, TheCleanUpZoneTakesWhatFallsIntoIt) {
    Boot();
    // Placed has a body and can fall, while Above has only a collider and stays where it is. Both
    // come from the scene and not from the pool, unlike the two fallers spawned below.
    Add(R"({"template": "cleanup_zone"},
           {"name": "Placed", "position": [-1, -7.5, 0],
            "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2}]},
           {"name": "Above", "position": [2, -7.6, 0],
            "components": [{"type": "CircleCollider2D", "radius": 0.2}]})");
    GameObject* faller = Spawn(Template("faller"), {1, -7, 0});
    GameObject* withChild = Spawn(Template("faller_child_collider"), {0, -7, 0});
    Frame(0.02);
    ASSERT_TRUE(faller->activeInHierarchy()) << "above the zone at first";
    Ref<GameObject> placed = Obj("/Placed");
    Play(1.5, 0.02);
    EXPECT_FALSE(faller->activeInHierarchy());
    EXPECT_EQ(engine.pool.FreeCount(Template("faller")), 1u);
    EXPECT_FALSE(withChild->activeInHierarchy());
    EXPECT_EQ(engine.pool.FreeCount(Template("faller_child_collider")), 1u)
        << "the whole spawned object, not its hit circle alone";
    // The child that carries the collider has to stay attached, or the object would come out of
    // the pool next time without it.
    EXPECT_EQ(withChild->transform.childCount(), 1u);
    EXPECT_FALSE(placed) << "what the pool did not make is destroyed";
    EXPECT_TRUE(Obj("/Above")->activeInHierarchy());
}

}  // namespace
}  // namespace pg::test
