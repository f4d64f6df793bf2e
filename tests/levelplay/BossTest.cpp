// The boss's guns, phases, music and health bar, driven through the engine on
// a small boss: a body at B with a sequencer over two phases, each holding
// one gun, and a ship at S for the aimed patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "levelplay/BossPatterns.h"
#include "levelplay/BossShot.h"
#include "levelplay/BulletBossControl.h"
#include "levelplay/BulletEnemy.h"
#include "levelplay/GameFixture.h"
#include "levelplay/HealthBar.h"
#include "levelplay/MoveEnemy.h"
#include "platform/core/Assets.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"

namespace pg::test {
namespace {

struct V2 {
    float x, y;
};

// These two positions and kSpeed repeat numbers written in BossScene's text. Change both places
// together, or the expected flights no longer fit the scene.
const glm::vec3 kB{0.5f, 2, 0};      // the boss body
const glm::vec3 kS{1.2f, -3, -2};    // the ship's root
constexpr float kSpeed = 3;          // speedBullet of every test gun
constexpr float kTemplateSpeed = 5;  // the boss bullet template's own speed

// The directions and muzzles as the boss's design gives them.
const std::vector<V2> kF7 = {{-4, -6.92f},  {-2.6f, -7.5f}, {-1.4f, -7.9f}, {0, -8},
                             {1.4f, -7.9f}, {2.6f, -7.5f},  {4, -6.92f}};
// This ring is not its own mirror image: it holds (-8, 0) but not (8, 0). That is what lets the
// tests of pattern 8 tell a mirrored ring from a plain one.
const std::vector<V2> kR9 = {{-1.4f, -7.9f},  {-6.13f, -5.15f}, {-8, 0},
                             {-6.13f, 5.15f}, {-1.4f, 7.9f},    {4, -6.92f},
                             {7.5f, -2.73f},  {7.5f, 2.73f},    {4, 6.92f}};
// Muzzles as offsets from the body's position, so kC stands for the point (0.5, 0.3) when the body
// is at kB.
const V2 kO{0, 0}, kC{0, -1.7f}, kL{-0.92f, -1.55f}, kR{0.92f, -1.55f};
const V2 kl{-0.64f, -0.3f}, kr{0.64f, -0.3f}, kc{0, -1.16f};

// Takes its argument by value and flips x in the copy, so the shared tables stay as they are. The
// order of the directions is kept, which matters because volleys are compared bullet by bullet.
std::vector<V2> Mirrored(std::vector<V2> d) {
    for (V2& v : d) v.x = -v.x;
    return d;
}

// One expected bullet: muzzle offset from B, flight from the muzzle, speed.
struct Shot {
    V2 muzzle;
    V2 flight;
    float speed;
};
using Volley = std::vector<Shot>;

// One bullet for each direction, in the order of the table, all from the same muzzle.
Volley From(V2 m, const std::vector<V2>& dirs, float speed = kSpeed) {
    Volley v;
    for (V2 d : dirs) v.push_back({m, d, speed});
    return v;
}
// An aimed bullet's target lies twice as far from the muzzle as the ship's root, so it flies on
// past the ship. From kO the way to the ship is (0.7, -5), which makes the flight (1.4, -10).
Volley Aimed(V2 m) {
    const V2 flight{2 * (kS.x - (kB.x + m.x)), 2 * (kS.y - (kB.y + m.y))};
    return {{m, flight, kSpeed}};
}
// The target's height is 10.5 below the body whatever the muzzle, so a lower muzzle has a shorter
// flight: from kC it is -10.5 + 1.7 = -8.8. These bullets keep the template's speed instead of
// taking the gun's.
Volley Down(V2 m) {
    return {{m, {0, (kB.y - 10.5f) - (kB.y + m.y)}, kTemplateSpeed}};
}
Volley Join(std::initializer_list<Volley> parts) {
    Volley all;
    for (const Volley& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Settings of one test gun. The total counts volleys in a phase, not single bullets: with pattern
// 1 and a total of 3, the phase places 21 bullets.
struct Gun {
    int pattern = 1;
    int total = 1;
    float rate = 0;  // a volley every frame while the count allows
};

// A boss with two phases A and B, one gun each, under "Guns", which is on.
std::string BossScene(Gun a, Gun b) {
    // Both phase objects are written as inactive, so it is the sequencer that has to switch them
    // on.
    auto gun = [](const char* phase, Gun g) {
        return std::string(R"({ "name": ")") + phase +
               R"(", "active": false, "children": [ { "name": "Gun", "components": [
                 { "type": "BossShot", "fireRate": )" +
               std::to_string(g.rate) + R"(, "speedBullet": 3, "totalBullet": )" +
               std::to_string(g.total) + R"(, "valueStypeGun": )" + std::to_string(g.pattern) +
               R"(, "bulletPrefab": "@bullet_boss", "bulletBossControl": "/Boss/Guns",
                 "Boss": "/Boss" } ] } ] })";
    };
    // The ship is a root with a tagged child because the two are looked up apart: guns find the
    // root by its name, the sequencer finds the child by its tag. Tests can therefore take away
    // one without the other.
    return R"({ "objects": [
      { "name": "Player_ingame", "position": [1.2, -3, -2],
        "children": [ { "name": "Ship", "tag": "Player" } ] },
      { "name": "Boss", "tag": "boss", "position": [0.5, 2, 0],
        "children": [
          { "name": "Guns",
            "components": [ { "type": "BulletBossControl", "Level": ["./A", "./B"] } ],
            "children": [ )" +
           gun("A", a) + ", " + gun("B", b) + R"( ] } ] } ] })";
}

// A bullet as it was placed.
struct Fired {
    glm::vec3 start, target;
    float speed;
    glm::vec3 position;
    float rotation;
};

// Fixture for the boss tests. Open loads the small scene, Frame runs one step and returns the
// bullets placed in it, and the accessors reach the sequencer, guns and phases by their scene
// paths.
struct Boss : GameFixture {
    static constexpr double kDt = 0.01;

    void SetUp() override {
        GameFixture::SetUp();
        // The health bar is reached through a shared instance and not through the engine, so it is
        // cleared on both sides of a test to keep one boss's bar out of the next test.
        HealthBar::instance().Reset();
    }
    void TearDown() override {
        HealthBar::instance().Reset();
        GameFixture::TearDown();
    }

    void Open(Gun a, Gun b = {}) {
        Boot();
        LoadObjectsFromString(engine, BossScene(a, b), "boss test scene");
    }
    BulletBossControl* Control() const {
        return Obj("/Boss/Guns")->GetComponent<BulletBossControl>();
    }
    BossShot* GunOf(const char* phase) const {
        return Obj(std::string("/Boss/Guns/") + phase + "/Gun")->GetComponent<BossShot>();
    }
    bool PhaseOn(const char* phase) const {
        return Obj(std::string("/Boss/Guns/") + phase)->activeSelf();
    }

    // The bullets spawned since the last frame, in the order they were
    // placed, as they were then (the pool reuses them once they are gone).
    std::vector<Fired> Fresh() const {
        std::vector<Fired> out;
        for (const auto& o : engine.Objects()) {
            if (o->IsTemplate() || o->IsDestroyed() || !o->activeInHierarchy()) continue;
            // A bullet placed during a step has not started yet when the step ends, and that marks
            // it as new. Call this after each step: a bullet from a step that was not looked at
            // has started by the next one and is missed.
            if (auto* b = o->GetComponent<BulletEnemy>(); b && !b->Started())
                out.push_back({b->startPosition, b->targetPosition, b->speed,
                               o->transform.position(), o->transform.rotationZ()});
        }
        return out;
    }
    // One step is 0.01 s, so a gun with rate 0 gives at most one volley per call.
    std::vector<Fired> Frame() {
        Step(kDt);
        return Fresh();
    }
};

// Compares bullets with the expected shots one by one, so order counts as well as content. The
// size is asserted first because the loop indexes both lists; a failed assertion leaves this
// function, but the calling test goes on.
void ExpectVolley(const std::vector<Fired>& got, const Volley& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("bullet " + std::to_string(i));
        const Fired& b = got[i];
        const glm::vec3 m = kB + glm::vec3(want[i].muzzle.x, want[i].muzzle.y, 0);
        EXPECT_NEAR(b.start.x, m.x, 1e-5f);
        EXPECT_NEAR(b.start.y, m.y, 1e-5f);
        EXPECT_EQ(b.start.z, 0);
        EXPECT_NEAR(b.target.x - b.start.x, want[i].flight.x, 1e-4f);
        EXPECT_NEAR(b.target.y - b.start.y, want[i].flight.y, 1e-4f);
        // The ship's root is at z -2, yet an aimed bullet must stay in the plane z = 0.
        EXPECT_EQ(b.target.z, 0);
        EXPECT_EQ(b.speed, want[i].speed);
        // Spawned at the muzzle, nose (its up) along the flight.
        EXPECT_NEAR(b.position.x, m.x, 1e-5f);
        EXPECT_NEAR(b.position.y, m.y, 1e-5f);
        const float rad = b.rotation * std::numbers::pi_v<float> / 180;
        // A rotation of 0 points up, and positive angles turn counter-clockwise: -90 gives (1, 0)
        // and -180 gives (0, -1). Comparing directions instead of angles avoids trouble with
        // angles a full turn apart.
        const glm::vec2 up{-std::sin(rad), std::cos(rad)};
        const glm::vec2 flight = glm::normalize(glm::vec2(want[i].flight.x, want[i].flight.y));
        EXPECT_NEAR(up.x, flight.x, 1e-4f);
        EXPECT_NEAR(up.y, flight.y, 1e-4f);
    }
}

// --- one volley of each pattern -----------------------------------------------

struct PatternCase {
    int pattern;
    Volley volley;
};

// GoogleTest finds this by its name and uses it to show the parameter when a case fails.
void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << "pattern " << c.pattern;
}

class Pattern : public Boss, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(Pattern, FiresItsBulletsInOrderFromTheBody) {
    const PatternCase& c = GetParam();
    // With a total of 5 the first volley does not end the phase, so the count is still 1
    // afterwards. At the end of a phase it would be back at 0.
    Open({c.pattern, 5});
    ExpectVolley(Frame(), c.volley);
    EXPECT_EQ(GunOf("A")->countBullet, 1);
}

// Patterns 3, 4 and 14 are not in this list because they place their bullets one at a time; the
// Sweep suite covers them.
INSTANTIATE_TEST_SUITE_P(
    Boss, Pattern,
    ::testing::Values(
        PatternCase{1, From(kO, kF7)}, PatternCase{2, Aimed(kO)},
        PatternCase{5, Join({Down(kC), Down(kR), Down(kL), From(kR, kR9), From(kL, kR9)})},
        PatternCase{6, Join({Aimed(kC), Aimed(kL), Aimed(kR)})},
        PatternCase{7, Join({Aimed(kL), From(kC, {{-2.6f, -7.5f}, {2.6f, -7.5f}, {0, -8}})})},
        PatternCase{8, Join({From(kr, Mirrored(kR9)), From(kl, Mirrored(kR9)), From(kc, kR9)})},
        PatternCase{9, Join({From(kr, kF7), From(kl, kF7), Aimed(kc)})},
        PatternCase{10, Join({Aimed(kc), Aimed(kl), Aimed(kr)})}, PatternCase{11, From(kC, kF7)},
        PatternCase{12, Aimed(kC)}, PatternCase{13, From(kC, kF7)}),
    [](const auto& tested) { return "Pattern" + std::to_string(tested.param.pattern); });

// --- the emitter on patterns of its own -----------------------------------------

// Small patterns that use every kind of shot: the emitter follows the data,
// whatever the numbers.
constexpr const char* kFixturePatterns = R"({
  "muzzles": {"M": [0.5, -1]},
  "directions": {"two": [[1, -2], [-3, -4]]},
  "patterns": {
    "1": [{"toward": "two"}, {"from": "M", "aimed": true}, {"from": "M", "down": true}],
    "2": [{"from": "M", "toward": "two", "mirrored": "first"}, {"toward": "two", "mirrored": "later"}],
    "3": [{"from": "M", "toward": "two", "rampSpeed": true}],
    "4": {"sweep": "two", "from": "M"}
  }
})";

// Runs the same boss on the small pattern table above. Its Open hides Boss::Open and is picked by
// the fixture's static type, so tests of this fixture get the replaced table without asking for
// it.
struct FixtureBoss : Boss {
    void Open(Gun a, Gun b = {}) {
        Boss::Open(a, b);
        // The book is taken from the engine, so the table is put in after the scene is up and
        // before the first frame can fire.
        engine.Get<BossPatternBook>().Use(BossPatterns::Parse(kFixturePatterns, "fixture.json"));
    }
};

const std::vector<V2> kTwo = {{1, -2}, {-3, -4}};
const V2 kM{0.5f, -1};

TEST_F(FixtureBoss, EachKindOfShotFiresFromItsMuzzleInTheOrderGiven) {
    Open({1, 5});
    ExpectVolley(Frame(), Join({From(kO, kTwo), Aimed(kM), Down(kM)}));
    // Pattern 1 of the small table places 2 + 1 + 1 bullets, so the most in flight has to be a
    // whole number of volleys.
    EXPECT_EQ(GunOf("A")->MostInFlight() % 4, 0u) << "four bullets a volley";
}

TEST_F(FixtureBoss, MirroringFollowsTheVolleysPlaceInThePhaseAndSpeedRamps) {
    Open({2, 2});
    // In the first volley the shot marked "first" is mirrored and the one marked "later" is plain.
    // In the second volley they change places.
    ExpectVolley(Frame(), Join({From(kM, Mirrored(kTwo)), From(kO, kTwo)}));
    ExpectVolley(Frame(), Join({From(kM, kTwo), From(kO, Mirrored(kTwo))}));

    Open({3, 3});
    // The gun's speed of 3 grows by 1 with each volley already fired in the phase, giving 3, 4 and
    // 5. The third volley is also the last, so it reports the end of the phase.
    for (float speed : {kSpeed, kSpeed + 1, kSpeed + 2}) {
        SCOPED_TRACE(speed);
        ExpectVolley(Frame(), From(kM, kTwo, speed));
    }
    EXPECT_TRUE(Control()->spawnedAll);
}

TEST_F(FixtureBoss, ASweepOfTwoPlacesTwoBulletsAndThenEndsThePhase) {
    // The second phase has a rate of 100 s, so its gun stays quiet for the whole test and adds no
    // bullets to the list.
    Open({4, 1}, {1, 1, 100});
    std::vector<Fired> shots;
    for (int frame = 0; frame < 100 && shots.size() < 2; ++frame) {
        for (const Fired& b : Frame()) shots.push_back(b);
        if (shots.size() < 2) {
            // The end must not be reported while a bullet of the sweep is still to come, or the
            // sequencer would switch the phase off too early.
            ASSERT_FALSE(Control()->spawnedAll) << shots.size();
        }
    }
    ExpectVolley(shots, From(kM, kTwo));
    EXPECT_TRUE(Control()->spawnedAll);
}

TEST(BossPatterns, BrokenPatternsNameTheirFileAndField) {
    // A head with one valid muzzle and one valid direction table, left open at "patterns". Each
    // case adds its own patterns and the closing brace, so the fault named in the error is the one
    // in the case.
    const std::string head = R"({"muzzles": {"M": [0, -1]}, "directions": {"d": [[0, -8]]},
                                 "patterns": )";
    const struct {
        const char* patterns;
        const char* error;
    } cases[] = {
        {R"({"1": [{"from": "X", "aimed": true}]})",
         "p.json: /patterns/1/0/from: no muzzle named \"X\""},
        {R"({"1": [{"toward": "d", "aimed": true}]})", "p.json: /patterns/1/0: expected one of"},
        {R"({"1": [{"down": true}]})",
         "p.json: /patterns/1/0: a bullet straight down needs a muzzle"},
        {R"({"1": [{"aimed": true, "mirrored": true}]})",
         "p.json: /patterns/1/0/mirrored: only a shot"},
        {R"({"1": [{"toward": "d", "mirrored": "sometimes"}]})",
         "/patterns/1/0/mirrored: expected one of first, later"},
        {R"({"1": {"sweep": "e"}})", "p.json: /patterns/1/sweep: no directions named \"e\""},
        {R"({"01": [{"aimed": true}]})", "p.json: /patterns/01: a pattern's number"},
        {R"({"1": []})", "p.json: /patterns/1: expected at least one shot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patterns);
        try {
            BossPatterns::Parse(head + c.patterns + "}", "p.json");
            // Reached when Parse accepts the broken text without throwing.
            ADD_FAILURE() << "taken";
        } catch (const DataError& e) {
            // The expected text is looked for inside the message, so a case may give just the part
            // that matters, such as the field and the reason.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// The shipped file holds patterns 1 to 14 and no others, with the bullets a
// volley (or a sweep) of each that the boss's design gives.
TEST(BossPatterns, TheShippedTablesLoad) {
    Assets::SetRoots({PG_ASSETS_DIR});
    std::string text;
    ASSERT_TRUE(Assets::Read(BossPatterns::kFile, text));
    const BossPatterns shipped = BossPatterns::Parse(text, BossPatterns::kFile);
    // Indexed by pattern number less one. Pattern 5, for example, is three bullets straight down
    // and two rings of nine: 3 + 2 * 9 = 21.
    const size_t bullets[] = {7, 1, 24, 32, 21, 3, 4, 27, 15, 3, 7, 1, 7, 24};
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        const BossPatterns::Pattern* p = shipped.Find(n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Bullets(), bullets[n - 1]);
    }
    for (int n : {-1, 0, 15}) EXPECT_EQ(shipped.Find(n), nullptr) << n;
    // The longest sweep is pattern 4, with 32 bullets.
    EXPECT_EQ(shipped.LongestSweep(), 32u);
}

TEST_F(Boss, AStraightDownBulletIsTurnedHalfRound) {
    Open({5, 5});
    const auto shots = Frame();
    ASSERT_FALSE(shots.empty());
    // The sign is fixed here because ExpectVolley cannot see it: 180 and -180 give the same up
    // direction.
    EXPECT_FLOAT_EQ(shots[0].rotation, -180);
}

TEST_F(Boss, PatternsOutsideTheRangeFireAndCountNothing) {
    for (int pattern : {0, 15, -1}) {
        SCOPED_TRACE(pattern);
        // With a total of 1, a single counted volley would already end the phase, so both checks
        // below would show it.
        Open({pattern, 1});
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(Frame().empty());
        EXPECT_EQ(GunOf("A")->countBullet, 0);
        EXPECT_FALSE(Control()->spawnedAll);
    }
}

// --- volleys across a phase ---------------------------------------------------

TEST_F(Boss, PatternEightSwapsItsRingsAfterTheFirstVolley) {
    Open({8, 3});
    const Volley first = Join({From(kr, Mirrored(kR9)), From(kl, Mirrored(kR9)), From(kc, kR9)});
    const Volley later = Join({From(kr, kR9), From(kl, kR9), From(kc, Mirrored(kR9))});
    ExpectVolley(Frame(), first);
    ExpectVolley(Frame(), later);
    ExpectVolley(Frame(), later);  // the third ends the phase and resets the count
    EXPECT_EQ(GunOf("A")->countBullet, 0);
}

TEST_F(Boss, PatternThirteenIsFasterEachVolleyOfThePhase) {
    Open({13, 3});
    // Untagged, the ship is not seen by the sequencer, which then leaves the
    // phase on: the fourth volley shows the count started again.
    Obj("/Player_ingame/Ship")->tag = "Untagged";
    // The first three volleys use up the total of 3. The fourth is back at speed 3, since the ramp
    // follows the count and the count has started again.
    for (float speed : {kSpeed, kSpeed + 1, kSpeed + 2, kSpeed}) {
        SCOPED_TRACE(speed);
        ExpectVolley(Frame(), From(kC, kF7, speed));
    }
}

TEST_F(Boss, TheLastVolleyOfAPhaseReportsAndTheCountStartsAgain) {
    Open({1, 3});
    BossShot* gun = GunOf("A");
    for (int volley = 1; volley <= 3; ++volley) {
        SCOPED_TRACE(volley);
        EXPECT_EQ(Frame().size(), 7u);
        // The sequencer updates before its guns, so it takes a report in
        // the next frame; one made before the third volley would show here.
        EXPECT_EQ(Control()->spawnedAll, volley == 3);
        // The count reads 1, 2 and then 0, because the last volley resets it in the frame that
        // fires it.
        EXPECT_EQ(gun->countBullet, volley % 3);
    }
    // In this frame the sequencer takes the report and switches the phase off before the gun gets
    // its turn, so there is no fourth volley although the rate is 0.
    EXPECT_TRUE(Frame().empty()) << "the phase is switched off";
    EXPECT_FALSE(PhaseOn("A"));
    EXPECT_EQ(Control()->count, 1);
}

TEST_F(Boss, GunsHoldTheirFireWhileTheShipIsDownButKeepTheirClock) {
    Open({1, 5, 0.5f});
    // At a rate of 0.5 s, 0.6 s is enough for one volley and too short for a second.
    Run(0.6, kDt);
    ASSERT_EQ(GunOf("A")->countBullet, 1);
    Obj("/Player_ingame")->SetActive(false);
    Run(1.0, kDt);
    EXPECT_EQ(GunOf("A")->countBullet, 1);
    EXPECT_TRUE(Fresh().empty());
    // lastShotTime has moved on although no volley was fired, so returning does not release at
    // once a volley that was held back.
    const float clock = GunOf("A")->lastShotTime;
    EXPECT_GT(clock, 0.5f) << "the clock went on";
    Obj("/Player_ingame")->SetActive(true);
    // The ship is back: the next volley waits out the rate from that clock.
    std::vector<Fired> shots;
    for (int i = 0; i < 100 && shots.empty(); ++i) shots = Frame();
    EXPECT_EQ(shots.size(), 7u);
    EXPECT_GT(Time::time() - clock, 0.5f);
    // Together with the check above this pins the volley to one frame: more than 0.5 s have passed
    // now, but not yet one step earlier.
    EXPECT_LE(Time::time() - static_cast<float>(kDt) - clock, 0.5f);
}

// --- the sweeps ----------------------------------------------------------------

const std::vector<V2> kW24 = {
    {-7.9f, -1.4f},  {-7.5f, -2.6f},  {-6.9f, -4}, {-6.13f, -5.15f}, {-5.15f, -6.13f}, {-4, -6.92f},
    {-2.6f, -7.5f},  {-1.4f, -7.9f},  {0, -8},     {1.4f, -7.9f},    {2.6f, -7.5f},    {4, -6.92f},
    {5.15f, -6.13f}, {6.13f, -5.15f}, {6.9f, -4},  {7.5f, -2.6f},    {7.9f, -1.4f},    {8, 0},
    {7.9f, 1.4f},    {7.5f, 2.6f},    {6.9f, 4},   {6.13f, 5.15f},   {5.15f, 6.13f},   {4, 6.92f}};

// The first 17 points of kW24, from the far left round to (7.9, -1.4), then 15 points on the way
// back, 32 in all. The points back differ from those on the way there by up to 0.01, well above
// the tolerance of ExpectVolley, so a sweep that reused the first points would fail.
std::vector<V2> W32() {
    std::vector<V2> w(kW24.begin(), kW24.begin() + 17);
    const std::vector<V2> back = {{7.51f, -2.61f},    {6.91f, -4.01f},   {6.131f, -5.151f},
                                  {5.151f, -6.131f},  {4.01f, -6.921f},  {2.61f, -7.51f},
                                  {1.41f, -7.91f},    {0.01f, -8.01f},   {-1.41f, -7.91f},
                                  {-2.61f, -7.51f},   {-4.01f, -6.921f}, {-5.151f, -6.131f},
                                  {-6.131f, -5.151f}, {-6.91f, -4.01f},  {-7.51f, -2.61f}};
    w.insert(w.end(), back.begin(), back.end());
    return w;
}

struct SweepCase {
    int pattern;
    V2 muzzle;
    std::vector<V2> points;
};

void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << "pattern " << c.pattern;
}

class Sweep : public Boss, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(Sweep, OneBulletEvery70MsAndTheLastEndsThePhase) {
    const SweepCase& c = GetParam();
    // One sweep counts as one volley, so a total of 1 makes its last bullet the end of the phase.
    // The second phase's gun waits 100 s and cannot mix its bullets in.
    Open({c.pattern, 1}, {1, 1, 100});
    BossShot* gun = GunOf("A");
    std::vector<Fired> shots;
    std::vector<double> times;
    // Taken before the first step, so one step is added. The waits are measured from that frame.
    const double start = engine.time.time + kDt;  // the frame that starts the sweep
    // The limit of 400 frames is 4 s, and the slowest sweep allowed below needs 32 * 0.08 = 2.56
    // s. It keeps a stalled sweep from hanging the test.
    for (int frame = 0; frame < 400 && shots.size() < c.points.size(); ++frame) {
        for (const Fired& b : Frame()) {
            shots.push_back(b);
            times.push_back(engine.time.time);
        }
        // The count holds the gun until the sweep's end resets it.
        if (shots.size() < c.points.size()) {
            ASSERT_EQ(gun->countBullet, 1) << "after " << shots.size() << " bullets";
            ASSERT_FALSE(Control()->spawnedAll) << "after " << shots.size() << " bullets";
        }
    }
    ASSERT_EQ(shots.size(), c.points.size());
    EXPECT_TRUE(Control()->spawnedAll) << "the last bullet ends the phase";
    EXPECT_EQ(gun->countBullet, 0);
    for (size_t i = 0; i < shots.size(); ++i) {
        // Each step waits 0.07 s of game time from the frame of the last.
        EXPECT_GE(times[i] - start, 0.07 * static_cast<double>(i + 1) - 1e-6) << "bullet " << i;
        // A wait of 0.07 s may run into one more step of 0.01 s, so the allowance grows by 0.01 s
        // per bullet. The eighth bullet may come from 0.56 s to 0.64 s after the start.
        EXPECT_LE(times[i] - start, 0.08 * static_cast<double>(i + 1) + 1e-6) << "bullet " << i;
    }
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE("sweep point " + std::to_string(i));
        // Each bullet is checked as a volley of one, which covers its muzzle, direction, speed and
        // rotation.
        ExpectVolley({shots[i]}, {{c.muzzle, c.points[i], kSpeed}});
    }

    // The next frame takes the phase down; B comes 2 s later.
    Step(kDt);
    EXPECT_FALSE(PhaseOn("A"));
    const double off = engine.time.time;
    // The small margin keeps rounding in the summed step times from adding a turn to the loop. The
    // step after the loop is the one in which the second phase must be on.
    while (engine.time.time - off < 2 - 1e-6) {
        EXPECT_FALSE(PhaseOn("B"));
        Step(kDt);
    }
    Step(kDt);
    EXPECT_TRUE(PhaseOn("B"));
    EXPECT_EQ(Control()->level_current, 1);
    // The report has to be cleared by now, or the new phase would be ended before its gun had
    // fired.
    EXPECT_FALSE(Control()->spawnedAll);
}

INSTANTIATE_TEST_SUITE_P(Boss, Sweep,
                         ::testing::Values(SweepCase{3, kO, kW24}, SweepCase{4, kO, W32()},
                                           SweepCase{14, kC, kW24}),
                         [](const auto& tested) {
                             return "Pattern" + std::to_string(tested.param.pattern);
                         });

TEST_F(Boss, SwitchingThePhaseOffStopsItsSweep) {
    Open({3, 1}, {1, 1, 100});
    int fired = 0;
    // These 40 frames are 0.4 s, enough for about five bullets of the 24, so the sweep is cut off
    // in the middle.
    for (int i = 0; i < 40; ++i) fired += static_cast<int>(Frame().size());
    ASSERT_GT(fired, 0);
    ASSERT_LT(fired, 24);
    Obj("/Boss/Guns/A")->SetActive(false);
    // 3 s is longer than the rest of the sweep would take. A sweep that ran on while its phase was
    // off would show up as bullets here or as a report below.
    for (int i = 0; i < 300; ++i) EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(Control()->spawnedAll);
}

// --- the phase sequencer ---------------------------------------------------------

TEST_F(Boss, PhasesRunInOrderAndWrapAfterTheLast) {
    Open({1, 1}, {2, 1});
    EXPECT_TRUE(PhaseOn("A")) << "the first phase is on as soon as the sequencer is";
    EXPECT_FALSE(PhaseOn("B"));
    // The phases are noted in the very frame the level changes, so a frame with both on, or with
    // neither, would be seen.
    struct Seen {
        int level;
        bool a, b;
    };
    std::vector<Seen> changes;
    int last = Control()->level_current;
    for (int i = 0; i < 1000 && changes.size() < 3; ++i) {
        Step(kDt);
        if (Control()->level_current != last) {
            last = Control()->level_current;
            changes.push_back({last, PhaseOn("A"), PhaseOn("B")});
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    // Three changes are needed to show the wrap: on to the second phase, back to the first, and on
    // to the second again.
    const Seen want[] = {{1, false, true}, {0, true, false}, {1, false, true}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(changes[i].level, want[i].level) << "change " << i;
        EXPECT_EQ(changes[i].a, want[i].a) << "change " << i;
        EXPECT_EQ(changes[i].b, want[i].b) << "change " << i;
    }
}

TEST_F(Boss, NoPhaseChangeWhileNoShipIsTagged) {
    Open({1, 1}, {1, 1, 100});
    // The guns look for the ship's root by name, the sequencer for the tag.
    GameObject* ship = Obj("/Player_ingame/Ship");
    ship->tag = "Untagged";
    Step(kDt);
    // The gun has reported already, so the missing tag is all that holds the sequencer back.
    ASSERT_TRUE(Control()->spawnedAll);
    // Longer than the 2 s pause between phases, so a change that was merely late would have shown
    // by now.
    Run(3, kDt);
    EXPECT_TRUE(PhaseOn("A"));
    EXPECT_EQ(Control()->count, 0);
    ship->tag = "Player";
    // The report was kept while no ship was tagged, so the phase goes off in the first frame after
    // the tag is back.
    Step(kDt);
    EXPECT_FALSE(PhaseOn("A"));
    Run(2.05, kDt);
    EXPECT_TRUE(PhaseOn("B"));
}

// --- the real bosses: music, the delayed guns, the health bar --------------------

struct BossTemplateCase {
    // The template's name and the name of the root object it creates differ, and Root needs the
    // second.
    const char* templ;
    const char* root;
};

void PrintTo(const BossTemplateCase& c, std::ostream* os) {
    *os << c.templ;
}

class RealBoss : public Boss, public ::testing::WithParamInterface<BossTemplateCase> {
  protected:
    // Loads a real boss template into an adventure level and gives its MoveEnemy the health the
    // test asks for. That value becomes the full length of the health bar.
    void OpenBoss(int heath) {
        OpenLevel(GameState::AdventureScene);
        LoadObjectsFromString(engine,
                              std::string(R"({ "objects": [
              { "name": "Player_ingame", "position": [0, -3, -2],
                "children": [ { "name": "Ship", "tag": "Player" } ] },
              { "template": ")") + GetParam().templ +
                                  R"(", "position": [0, 2.5, 0],
                "components": [ { "type": "MoveEnemy", "Heath": )" +
                                  std::to_string(heath) + R"( } ] } ] })",
                              "boss template test scene");
    }
    GameObject* Root() const { return Obj(std::string("/") + GetParam().root); }
};

TEST_P(RealBoss, GunsAndTheBossTrackStartFourSecondsInAndThePhasesCycle) {
    OpenBoss(100);
    GameObject* guns = Root()->transform.Find("Guns")->gameObject();
    auto* control = guns->GetComponent<BulletBossControl>();
    ASSERT_GE(control->Level.size(), 3u);
    for (const auto& phase : control->Level) {
        ASSERT_TRUE(phase);
        // The sequencer of this boss must hold the phases under its own Guns object, not objects
        // from anywhere else.
        EXPECT_TRUE(phase->transform.IsChildOf(&guns->transform));
        EXPECT_FALSE(phase->activeSelf()) << phase->name;
    }
    Step(0.05);  // the body and its delay start
    // Read before the boss's track takes over the same audio source; afterwards the level's clip
    // could not be read from it.
    const std::string levelTrack = Music::THIS()->musicAudioSource->clip;
    // Together with the first step this is 3.95 s, just short of the delay. The next 0.2 s carries
    // the time past 4 s.
    Run(3.9, 0.05);
    EXPECT_FALSE(guns->activeSelf());
    EXPECT_EQ(Sounding("music_boss"), 0);
    Run(0.2, 0.05);
    ASSERT_TRUE(guns->activeSelf());
    EXPECT_TRUE(control->Level[0]->activeSelf());
    AudioSource* music = Music::THIS()->musicAudioSource.Get();
    EXPECT_EQ(music->clip, "music_boss");
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(Sounding("music_boss"), 1);
    EXPECT_EQ(Sounding(levelTrack), 0) << "the level's track made way";

    // Every phase comes round and fires, then the first again.
    // Every bullet leaves from one of the muzzles on the body.
    const glm::vec3 body = Root()->transform.position();
    const V2 muzzles[] = {kO, kC, kL, kR, kl, kr, kc};
    std::vector<int> order{0};
    int bullets = 0;
    // The loop ends when order holds one entry more than there are phases, which is the first
    // phase come round again. The limit of 2000 steps is 100 s of game time.
    for (int i = 0; i < 2000 && order.size() <= control->Level.size(); ++i) {
        Step(0.05);
        if (control->level_current != order.back()) order.push_back(control->level_current);
        for (const Fired& b : Fresh()) {
            ++bullets;
            float nearest = 1e9f;
            for (V2 m : muzzles)
                nearest = std::min(nearest, glm::length(glm::vec2(b.start) - glm::vec2(body) -
                                                        glm::vec2(m.x, m.y)));
            ASSERT_LT(nearest, 1e-4f) << "a bullet from " << b.start.x << ", " << b.start.y;
        }
    }
    // Without this the muzzle check above would pass for a boss that never fired.
    EXPECT_GT(bullets, 0);
    std::vector<int> want;
    for (size_t k = 0; k < control->Level.size(); ++k) want.push_back(static_cast<int>(k));
    want.push_back(0);
    EXPECT_EQ(order, want);
}

TEST_P(RealBoss, HealthBarFollowsTheBossHealth) {
    OpenBoss(200);
    Step(0.05);
    HealthBar* bar = HealthBar::instance().Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->transform().IsChildOf(&Root()->transform));
    EXPECT_EQ(bar->maxHealth, 200);
    EXPECT_EQ(bar->currentHealth, 200);
    const float full = bar->originalScale;
    const float y = bar->transform().localScale.y;
    struct Case {
        int health;
        float part;
    };
    // The bar's width is the full width times health over maximum: 150 / 200 = 0.75 and 1 / 200 =
    // 0.005. Health below zero is drawn as an empty bar, since a negative scale would turn it
    // over.
    for (Case c : {Case{200, 1}, Case{150, 0.75f}, Case{1, 0.005f}, Case{0, 0}, Case{-30, 0}}) {
        SCOPED_TRACE(c.health);
        bar->currentHealth = c.health;
        Step(0.05);
        EXPECT_FLOAT_EQ(bar->transform().localScale.x, full * c.part);
        EXPECT_EQ(bar->transform().localScale.y, y);
    }
}

// Each boss is named by its root object, because GoogleTest allows no odd characters in a test
// name.
INSTANTIATE_TEST_SUITE_P(Boss, RealBoss,
                         ::testing::Values(BossTemplateCase{"boss_hen", "BossHen"},
                                           BossTemplateCase{"boss_rooster", "BossRooster"}),
                         [](const auto& tested) { return std::string(tested.param.root); });

}  // namespace
}  // namespace pg::test
