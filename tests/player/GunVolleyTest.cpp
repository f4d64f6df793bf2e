// The ship's three gun styles fired through the engine on the real ship:
// every level's volley (bullets, their order, muzzles, targets, turns and
// kinds), style 2's rate by level, the levels without a volley, the clock
// that holds while the level is over, and the firing loop of the mounted gun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "player/GunShotStype1.h"
#include "player/GunShotStype2.h"
#include "player/GunShotStype3.h"
#include "player/ShotFixture.h"

namespace pg::test {
namespace {

// Where the ship proper sits: the template's root moved here.
constexpr glm::vec3 kShip{0.5f, -3, -2};

// One expected bullet in the guns' own terms: straight S(x, y) or angled
// A(x, y, z) of the style's muzzle table, and its bullet kind.
struct Expect {
    bool angled;
    // x is the target's sideways offset from the ship, y the muzzle height, and z the muzzle's
    // sideways offset, which counts only for angled shots.
    float x, y, z;
    int kind;
};
// x shifts muzzle and target together, so the flight is vertical and the expected turn is 0.
Expect S(float x, float y, int kind = 0) {
    return {false, x, y, 0, kind};
}
// x shifts only the target and z only the muzzle, so the slope comes from x - z.
Expect A(float x, float y, float z, int kind = 0) {
    return {true, x, y, z, kind};
}

using Shots = std::vector<Expect>;
// The left group is taken by value and extended, keeping firing order. That order matters because
// the volley test compares bullet i with entry i.
Shots operator+(Shots a, const Shots& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Two parallel shots to each side of style 1.
Shots Pair(float a, float b, float m) {
    // The two shots of a side are parallel because a - m equals b + m. Pair(1.283, 1.117, 0.083)
    // gives 1.283 - 0.083 = 1.2 and 1.117 + 0.083 = 1.2, over the same height. The left side
    // mirrors both signs.
    return {A(a, 0.6f, m), A(b, 0.6f, -m), A(-a, 0.6f, -m), A(-b, 0.6f, m)};
}

struct VolleyCase {
    int style;  // 1..3
    int level;
    Shots shots;
    // The negative default means the rate is not checked, which is how styles 1 and 3 use it.
    float rate = -1;  // style 2: fireRate after the volley
};

std::vector<VolleyCase> Style1() {
    // The outer pair comes first, right before left, then the inner pair; the levels built on this
    // append their straight shots after it.
    const Shots fan = {A(2.4f, 0.6f, 0), A(-2.4f, 0.6f, 0), A(1.2f, 0.6f, 0), A(-1.2f, 0.6f, 0)};
    const Shots twin = {S(0.08f, 0.6f), S(-0.08f, 0.6f)};
    return {
        {1, 1, {S(0, 0.6f)}},
        {1, 2, twin},
        {1, 3, {S(0.15f, 0.5f), S(-0.15f, 0.5f), S(0, 0.6f)}},
        {1, 4, {A(1.1f, 0.6f, 0), A(-1.1f, 0.6f, 0), S(0, 0.6f)}},
        {1, 5, {A(1.8f, 0.6f, 0), A(-1.8f, 0.6f, 0), A(0.6f, 0.6f, 0), A(-0.6f, 0.6f, 0)}},
        {1, 6, fan + Shots{S(0, 0.6f)}},
        {1, 7, fan + Shots{S(0.1f, 0.6f), S(-0.1f, 0.6f)}},
        {1, 8, fan + Shots{S(0.15f, 0.6f), S(-0.15f, 0.6f), S(0, 0.6f)}},
        {1, 9, Shots{A(2.4f, 0.6f, 0), A(-2.4f, 0.6f, 0)} + Pair(1.283f, 1.117f, 0.083f) + twin},
        {1, 10, Pair(2.486f, 2.314f, 0.086f) + Pair(1.283f, 1.117f, 0.083f) + twin},
        {1, 11,
         Pair(3.086f, 2.914f, 0.086f) + Pair(1.882f, 1.718f, 0.082f) + Pair(0.68f, 0.52f, 0.08f)},
        {1, 12,
         Pair(3.689f, 3.511f, 0.089f) + Pair(2.486f, 2.314f, 0.086f) +
             Pair(1.283f, 1.117f, 0.083f) + twin},
    };
}

std::vector<VolleyCase> Style2() {
    const Shots five = {S(0.24f, 0.45f, 1), S(-0.24f, 0.45f, 1), S(0.12f, 0.52f, 1),
                        S(-0.12f, 0.52f, 1), S(0, 0.6f, 1)};
    std::vector<VolleyCase> out = {
        {2, 1, {S(0, 0.6f, 1)}, 0.1f},
        {2, 2, {S(0.1f, 0.6f, 1), S(-0.1f, 0.6f, 1)}, 0.1f},
        {2, 3, {S(0.2f, 0.5f, 1), S(-0.2f, 0.5f, 1), S(0, 0.6f, 1)}, 0.1f},
        {2,
         4,
         {S(0.24f, 0.5f, 1), S(-0.24f, 0.5f, 1), S(0.08f, 0.6f, 1), S(-0.08f, 0.6f, 1)},
         0.1f},
    };
    // Entry 0 belongs to level 5, so level 12 reads rates[7], 0.045. The bullets stay the same
    // five from level 5 up and only the rate changes.
    const float rates[] = {0.1f, 0.091f, 0.083f, 0.075f, 0.067f, 0.059f, 0.051f, 0.045f};
    for (int level = 5; level <= 12; ++level) out.push_back({2, level, five, rates[level - 5]});
    return out;
}

std::vector<VolleyCase> Style3() {
    struct Kinds {
        int side, centre;  // template indices; side -1: none
    };
    // Kinds 0..3 are templates 2..5.
    const Kinds kinds[] = {{-1, 0}, {-1, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 1},
                           {1, 2},  {1, 3},  {2, 2}, {2, 3}, {3, 2}, {3, 3}};
    std::vector<VolleyCase> out;
    for (int level = 1; level <= 12; ++level) {
        // Level 5 reads {0, 2}: two side bullets of kind 2 + 0 = 2, then a centre bullet of kind 2
        // + 2 = 4. The centre one is added last because it is fired last.
        const Kinds k = kinds[level - 1];
        Shots shots;
        if (k.side >= 0)
            shots = {A(1.2f, 0.6f, 0.27f, 2 + k.side), A(-1.2f, 0.6f, -0.27f, 2 + k.side)};
        shots.push_back(S(0, 0.6f, 2 + k.centre));
        out.push_back({3, level, shots});
    }
    return out;
}

std::vector<VolleyCase> AllVolleys() {
    std::vector<VolleyCase> all = Style1();
    for (auto& c : Style2()) all.push_back(c);
    for (auto& c : Style3()) all.push_back(c);
    return all;
}

// Muzzle and target by the style's table, from the ship at p.
void Expected(int style, const Expect& e, glm::vec3 p, glm::vec3& m, glm::vec3& t) {
    // Targets lie 10.5 above the ship whatever the muzzle height, and on z = 0 although the ship
    // sits at z = -2. For kShip that is y = -3 + 10.5 = 7.5.
    t = {p.x + e.x, p.y + 10.5f, 0};
    switch (style) {
        case 1:
            // Style 1 muzzles sit 0.1 higher than the table's y: a shot with y = 0.6 leaves at -3
            // + 0.6 + 0.1 = -2.3.
            m = {p.x + (e.angled ? e.z : e.x), p.y + e.y + 0.1f, 0};
            break;
        case 2:
            m = {p.x + e.x, p.y + e.y, 0};
            break;
        default:
            m = {p.x + (e.angled ? e.z : 0), p.y + e.y, 0};
            break;
    }
}

struct Guns : ShotFixture {
    pg::Player* ship = nullptr;

    // The real ship in a level, gun style `style` mounted at `level`.
    void Mount(int style, int level) {
        // The ship must exist before its gun can be changed. A failed ASSERT here leaves only this
        // helper, not the test that called it.
        OpenPlay();
        Add(R"({"template": "player_ship", "position": [0.5, -3, -2]})");
        GameObject* g = Obj("/Player_ingame/Player");
        ASSERT_NE(g, nullptr);
        ship = g->GetComponent<pg::Player>();
        ASSERT_NE(ship, nullptr);
        // ChangeStypeGun counts styles from 0, hence the - 1. Style 1 is skipped because the ship
        // starts with it mounted. The level is written afterwards, straight into the field.
        if (style != 1) ship->ChangeStypeGun(style - 1);
        ship->valuegun = level;
    }
    GunShot* Gun(int style) {
        // The lookup uses the full path under the ship, and gives null when no object is found
        // there.
        GameObject* g = Obj("/Player_ingame/Player/Gun" + std::to_string(style));
        return g ? g->GetComponent<GunShot>() : nullptr;
    }
};

struct Volleys : Guns, ::testing::WithParamInterface<VolleyCase> {};

TEST_P(Volleys, EachLevelFiresItsTableInOrder) {
    const VolleyCase& c = GetParam();
    Mount(c.style, c.level);
    const std::vector<Shot> shots = NextVolley();
    // This has to be an ASSERT: the loop below indexes both lists with the same i.
    ASSERT_EQ(shots.size(), c.shots.size());
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE("bullet " + std::to_string(i));
        const Expect& e = c.shots[i];
        glm::vec3 m, t;
        Expected(c.style, e, kShip, m, t);
        const BulletBehavior* b = shots[i].bullet();
        EXPECT_EQ(shots[i].kind, e.kind) << "bullet template";
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(b->startPosition[a], m[a], 1e-5);
            EXPECT_NEAR(b->targetPosition[a], t[a], 1e-5);
            EXPECT_NEAR(shots[i].obj->transform.position()[a], m[a], 1e-5) << "spawned at M";
        }
        // Turns are measured from straight up, so a shot to the right turns negative. For style
        // 1's A(1.2, 0.6, 0) the rise is 10.5 - 0.7 = 9.8 and atan2(9.8, 1.2) is about 83 degrees,
        // giving -7.
        const float turn =
            e.angled ? std::atan2(t.y - m.y, t.x - m.x) * 180 / std::numbers::pi_v<float> - 90 : 0;
        EXPECT_NEAR(shots[i].obj->transform.rotationZ(), turn, 1e-3);
    }
    const GunShot* gun = Gun(c.style);
    // The gun's own start and end fields are reused for each bullet of a volley, so afterwards
    // they hold the last bullet's values.
    EXPECT_EQ(gun->startPosition, shots.back().bullet()->startPosition) << "the last one placed";
    EXPECT_EQ(gun->endPosition, shots.back().bullet()->targetPosition);
    if (c.rate >= 0) {
        EXPECT_FLOAT_EQ(gun->fireRate, c.rate);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Volleys, ::testing::ValuesIn(AllVolleys()), [](const auto& tested) {
    return "Style" + std::to_string(tested.param.style) + "Level" +
           std::to_string(tested.param.level);
});

// Every bullet in flight at the busiest levels comes from what the ship made
// at its start: firing for seconds adds no instance to the pool.
struct BusiestLevel : Guns, ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BusiestLevel, FiresOnlyFromTheInstancesMadeAtTheStart) {
    const auto [style, level] = GetParam();
    Mount(style, level);
    // Counts idle instances as well as those in flight, by the template they came from, so a
    // bullet going back to the pool does not change the number.
    auto instances = [&] {
        size_t n = 0;
        for (const auto& o : engine.Objects())
            for (const auto& t : kBulletTemplates)
                n += o->poolSource() == Template(t) && !o->IsDestroyed();
        return n;
    };
    // The first frame lets the ship's start make its bullets; a count taken before it would be too
    // low to compare with.
    Frame(1.0 / 60);
    const size_t made = instances();
    size_t most = 0;  // in flight at once
    // 180 frames of 1/60 s make 3 s of firing.
    for (int i = 0; i < 180; ++i) {
        Frame(1.0 / 60);
        most = std::max(most, BulletsInPlay());
    }
    // Without this check a gun that stayed silent would pass the instance check below.
    EXPECT_GT(most, 5u) << "the gun fired";
    EXPECT_EQ(instances(), made) << "no bullet was made in play";
}

// At style 3's levels 9 and 12 the side and centre bullets share one kind, so a single template
// has to supply all three bullets of a volley.
INSTANTIATE_TEST_SUITE_P(Styles, BusiestLevel,
                         ::testing::Values(std::pair{1, 12}, std::pair{2, 12}, std::pair{3, 9},
                                           std::pair{3, 12}),
                         [](const auto& tested) {
                             return "Style" + std::to_string(tested.param.first) + "Level" +
                                    std::to_string(tested.param.second);
                         });

struct NoVolley : Guns, ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(NoVolley, LevelsOutsideTheTableFireNothingButKeepTheClock) {
    const auto [style, level] = GetParam();
    Mount(style, level);
    GunShot* gun = Gun(style);
    // A value outside style 2's table, so a rate written by a volley would show. 0.5 s of play
    // then leaves room for one attempt after 0.3 s.
    gun->fireRate = 0.3f;
    Play(0.5, 0.01);
    EXPECT_EQ(BulletsInPlay(), 0u);
    EXPECT_GT(gun->lastShotTime, 0.3f) << "the attempt is recorded";
    EXPECT_FLOAT_EQ(gun->fireRate, 0.3f) << "style 2 keeps its rate";
}

// 0 and 13 are the nearest levels on either side of the table's 1 to 12.
INSTANTIATE_TEST_SUITE_P(Levels, NoVolley,
                         ::testing::Values(std::pair{1, 0}, std::pair{1, 13}, std::pair{2, 0},
                                           std::pair{2, 13}, std::pair{3, 0}, std::pair{3, 13}),
                         [](const auto& tested) {
                             return "Style" + std::to_string(tested.param.first) + "Level" +
                                    std::to_string(tested.param.second);
                         });

TEST_F(Guns, StyleTwoAtTwelveFiresAgainAsSoonAsItsRateHasPassed) {
    Mount(2, 12);
    // 0.045 / 0.004 = 11.25, so the twelfth frame after a volley, at 0.048 s, is the first that
    // may fire. That lies inside the window checked below, which is one frame wide.
    const double dt = 0.004;  // 0.045 falls between frames
    std::vector<double> volleys;
    for (int i = 0; i < 150; ++i) {
        Frame(dt);
        if (!NewShots().empty()) volleys.push_back(engine.time.time);
    }
    ASSERT_GE(volleys.size(), 5u);
    for (size_t i = 1; i < volleys.size(); ++i) {
        EXPECT_GT(volleys[i] - volleys[i - 1], 0.045 + 1e-6);
        EXPECT_LE(volleys[i] - volleys[i - 1], 0.045 + dt + 1e-6);
    }
}

TEST_F(Guns, NoVolleyWhileTheLevelIsOverAndTheClockWaits) {
    Mount(1, 3);
    GameManagerBehavior* gm = Manager();
    gm->gameOver = true;
    Play(1, 0.02);
    EXPECT_EQ(BulletsInPlay(), 0u);
    // With the last shot still at 0 after a second of waiting, the rate has long passed, so one
    // frame after the level resumes is enough for level 3's three bullets.
    EXPECT_EQ(Gun(1)->lastShotTime, 0) << "no shot recorded";
    gm->gameOver = false;
    Frame(0.02);
    EXPECT_EQ(NewShots().size(), 3u) << "the next frame fires at once";
}

TEST_F(Guns, VolleysFollowGameTime) {
    Mount(3, 1);
    Gun(3)->fireRate = 0.2f;
    // 0.01 s is well short of the 0.2 s rate, so nothing may have fired yet and the count below
    // starts from zero.
    Frame(0.01);  // the level has started
    ASSERT_TRUE(NewShots().empty());
    Time::SetTimeScale(0.5f);  // finger lifted
    int volleys = 0;
    for (int i = 0; i < 200; ++i) {  // 2 s of real time, 1 s of game time
        Frame(0.01);
        volleys += !NewShots().empty();
    }
    // A frame is 0.005 s of game time. Gaps of 0.205 put the volleys at about 0.205, 0.41, 0.615
    // and 0.82, with the fifth beyond the end; gaps of exactly 0.2 would fit five.
    EXPECT_EQ(volleys, 4) << "one every 0.2 s and a hair of game time";
    Time::SetTimeScale(0);
    Play(1, 0.01);
    EXPECT_TRUE(NewShots().empty());
}

TEST_F(Guns, TheMountedGunLoopsItsOwnFiringSound) {
    Mount(1, 1);
    Frame();
    const char* loops[] = {"PlayerGun1", "PlayerGun2", "PlayerGun3"};
    // Checks all three loops at once, so a leftover loop fails as surely as a missing one. Style 0
    // matches none and therefore demands silence.
    auto only = [&](int style) {
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(Sounding(loops[s - 1]), s == style ? 1 : 0) << loops[s - 1];
    };
    only(1);
    // Starts with 3 because style 1 is already mounted, which makes each step a real change.
    for (int style : {3, 2, 1}) {
        SCOPED_TRACE(style);
        ship->ChangeStypeGun(style - 1);
        Frame();
        only(style);
    }
    // Mounted while paused: silent, and the old loop is not left running.
    Time::SetTimeScale(0);
    // The argument is zero-based: this mounts style 3, and the call after the pause mounts style
    // 2, the loop expected at the end.
    ship->ChangeStypeGun(2);
    Frame();
    only(0);
    // The ship lost, then brought back by the continue.
    Time::SetTimeScale(1);
    ship->ChangeStypeGun(1);
    Frame();
    Obj("/Player_ingame")->SetActive(false);
    Frame();
    only(0);
    Obj("/Player_ingame")->SetActive(true);
    Frame();
    only(2);
}

}  // namespace
}  // namespace pg::test
