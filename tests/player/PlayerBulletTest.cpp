// The player's bullets through the engine: the straight flight and where it
// leaves play, the damage and the kill of a chicken with everything a kill
// pays (score, lucky count, coin, the formation's drop decision, sound, the
// chicken back in the pool), the lucky clover rule, the boss kill, what a
// bullet passes through, and the held hit flash of StopHitBullet.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "levelplay/CoinPulse.h"
#include "levelplay/Feedback.h"
#include "levelplay/MoveEnemy.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/ShotFixture.h"

namespace pg::test {
namespace {

struct Bullets : ShotFixture {
    GameManagerBehavior* gm = nullptr;

    // A level with the formation's drop decision: it never drops an item
    // here, but always spawns the death effect where the chicken died.
    void OpenWithHouse() {
        gm = OpenPlay();
        Add(R"({"name": "ChickenHouse",
                "components": [{"type": "RandomBulletEnemy", "begin": false,
                    "rateSpawnItem": -1, "MaxPowerSpawn": 0,
                    "chickenDieEF": "@fx_chicken_die"}]})");
        Frame();  // the level starts and sets its counters
    }
    // A bullet flying from `from` to `to`; started, with its lucky number
    // set when `lucky` is given.
    BulletBehavior* Fire(glm::vec3 from, glm::vec3 to, int lucky = -1,
                         const char* kind = "bullet_gun1") {
        GameObject* g = Spawn(Template(kind), from);
        auto* b = g->GetComponent<BulletBehavior>();
        b->startPosition = from;
        b->targetPosition = to;
        Frame();
        if (lucky >= 0) b->RandomCheckLucky = lucky;
        return b;
    }
    // Flies the bullet until it leaves play; returns where it last was.
    glm::vec3 FlyOut(BulletBehavior* b, int maxFrames = 200) {
        glm::vec3 last = b->transform().position();
        for (int i = 0; i < maxFrames && b->gameObject()->activeInHierarchy(); ++i) {
            last = b->transform().position();
            Frame();
        }
        return last;
    }
    MoveEnemy* Chicken(glm::vec3 at, int heath, const char* kind = "chicken_white") {
        GameObject* g = Spawn(Template(kind), at);
        auto* e = g->GetComponent<MoveEnemy>();
        e->Heath = heath;
        e->beginMove = false;
        Frame();
        return e;
    }
    // One kill by a bullet of the given lucky number; true when a clover fell.
    bool KillOne(int lucky) {
        const size_t clovers = SpawnedFrom("clover").size();
        Chicken({1, 2, 0}, 1);
        FlyOut(Fire({1, 0, 0}, {1, 10.5f, 0}, lucky));
        return SpawnedFrom("clover").size() > clovers;
    }
    int Dying() {
        int n = 0;
        for (const auto* l : {&FXSound::THIS()->ChickenDie, &FXSound::THIS()->BossDie})
            for (const auto& c : *l) n += Sounding(c);
        return n;
    }
};

// --- flight -----------------------------------------------------------------

struct FlightCase {
    const char* name;
    glm::vec3 start, target;
    float speed;
    // Edge cases follow from speed and path. The side shots cover 2 across and 10 up, a path of
    // 10.198, or 5.099 for each unit across. Moving 0.4 sideways from 3 to 3.4 at speed 5
    // therefore takes 0.4 / 5 * 5.099, about 0.408 s.
    double life;  // seconds from its start until it leaves play
};

struct Flight : Bullets, ::testing::WithParamInterface<FlightCase> {};

TEST_P(Flight, FliesStraightAndLeavesAtTheTopTheSidesOrItsTarget) {
    const FlightCase& c = GetParam();
    OpenPlay();
    GameObject* g = Spawn(Template("bullet_gun2"), c.start);
    auto* b = g->GetComponent<BulletBehavior>();
    b->speed = c.speed;
    b->startPosition = c.start;
    b->targetPosition = c.target;
    const double dt = 0.01;
    // The bullet only starts in this frame and has not moved yet, so its flight time is counted
    // from the clock reading taken after it.
    Frame(dt);  // its start
    const double t0 = engine.time.time;
    EXPECT_FLOAT_EQ(b->distance, glm::length(c.target - c.start));
    const glm::vec3 dir = glm::normalize(c.target - c.start);
    // Stays -1 if the bullet is still in play after all the frames, which then fails the lower
    // bound below.
    double gone = -1;
    for (int i = 0; i < 1000; ++i) {
        Frame(dt);
        if (!g->activeInHierarchy()) {
            gone = engine.time.time - t0;
            break;
        }
        const glm::vec3 d = g->transform.position() - c.start;
        // dir has length 1, so the length of the cross product is the bullet's distance from the
        // line; the next check measures how far along it the bullet has come.
        EXPECT_NEAR(glm::length(glm::cross(d, dir)), 0, 1e-4) << "off the straight line";
        EXPECT_NEAR(glm::length(d), c.speed * (engine.time.time - t0), 1e-3);
    }
    // The bullet can only leave on a frame, so the end may come up to one dt after the computed
    // life. OnItsTarget covers 2 units at speed 4 and must leave between 0.5 and 0.51 s.
    EXPECT_GE(gone, c.life - 1e-6);
    EXPECT_LE(gone, c.life + dt + 1e-6);
    // Just one bullet of this kind was spawned, so one free instance means it was handed back, and
    // only once.
    EXPECT_EQ(engine.pool.FreeCount(Template("bullet_gun2")), 1u) << "back in the pool";
}

INSTANTIATE_TEST_SUITE_P(
    Shots, Flight,
    ::testing::Values(FlightCase{"AboveTheTop", {0, 4, 0}, {0, 14.5f, 0}, 10, 0.11},
                      FlightCase{"OnItsTarget", {0, 0, 0}, {0, 2, 0}, 4, 0.5},
                      FlightCase{"PastTheRightEdge", {3, 0, 0}, {5, 10, 0}, 5, 0.4 / 5 * 5.099},
                      FlightCase{"PastTheLeftEdge", {-3, 0, 0}, {-5, 10, 0}, 5, 0.4 / 5 * 5.099}),
    [](const auto& tested) { return std::string(tested.param.name); });

// --- hits on chickens ---------------------------------------------------------

struct HitCase {
    const char* name;
    int heath, damage;
    bool killed;
};

struct ChickenHit : Bullets, ::testing::WithParamInterface<HitCase> {};

TEST_P(ChickenHit, DamageLowersHealthAndAKillPaysOut) {
    const HitCase& c = GetParam();
    OpenWithHouse();
    // Starting from non-zero values shows that a kill adds to score and count instead of setting
    // them, and that a mere wound leaves both alone.
    gm->SetScore(1000);
    gm->SetChecklucky(5);
    MoveEnemy* chicken = Chicken({1, 2, 0}, c.heath);
    GameObject* body = chicken->gameObject();
    GameObject* proto = body->poolSource();
    BulletBehavior* b = Fire({1, 0, 0}, {1, 10.5f, 0}, 29);
    // Damage can be set after Fire because its single frame does not carry the bullet the 2 units
    // to the chicken.
    b->damage = c.damage;
    const glm::vec3 hitAt = FlyOut(b);
    ASSERT_FALSE(b->gameObject()->activeInHierarchy()) << "every hit ends the bullet";
    EXPECT_LT(hitAt.y, 2) << "it ended on the chicken, not at the top";
    // Health is not clamped at zero: 1 health and 3 damage leave -2, which still counts as a kill.
    EXPECT_EQ(chicken->Heath, c.heath - c.damage);

    const auto coins = SpawnedFrom("coin");
    const auto deaths = SpawnedFrom("fx_chicken_die");
    // A wound pays nothing, so this branch checks that each payment is absent and returns before
    // the checks of a kill.
    if (!c.killed) {
        EXPECT_TRUE(body->activeInHierarchy());
        EXPECT_TRUE(body->transform.Find("Body")->gameObject()->GetComponent<Animator>()->IsInState(
            "Flash"))
            << "the hit flash";
        EXPECT_EQ(gm->Score(), 1000);
        EXPECT_EQ(gm->Checklucky(), 5);
        EXPECT_TRUE(coins.empty());
        EXPECT_TRUE(deaths.empty());
        EXPECT_EQ(Dying(), 0);
        return;
    }
    EXPECT_FALSE(body->activeInHierarchy());
    EXPECT_EQ(engine.pool.FreeCount(proto), 1u) << "the chicken is back in the pool";
    // Reading the chicken after its death works because the kill puts it in the pool rather than
    // destroying it.
    EXPECT_EQ(gm->Score(), 1000 + chicken->scoreBonus);
    EXPECT_EQ(gm->Checklucky(), 6);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]->transform.position(), hitAt) << "dropped where the bullet was";
    const glm::vec2 v = coins[0]->GetComponent<Rigidbody2D>()->velocity;
    // The coin's sideways speed is fixed at -1 while its rise is drawn between 0 and 2, hence one
    // exact check and one range.
    EXPECT_EQ(v.x, -1);
    EXPECT_GE(v.y, 0);
    EXPECT_LE(v.y, 2);
    ASSERT_EQ(deaths.size(), 1u) << "the drop decision was called";
    EXPECT_EQ(deaths[0]->transform.position(), glm::vec3(1, 2, 0)) << "at the chicken";
    EXPECT_TRUE(SpawnedFrom("clover").empty()) << "29 is not the count";
    EXPECT_EQ(Dying(), 1);
}

INSTANTIATE_TEST_SUITE_P(Hits, ChickenHit,
                         ::testing::Values(HitCase{"Wounds", 5, 2, false},
                                           HitCase{"KillsAtZero", 2, 2, true},
                                           HitCase{"KillsBelowZero", 1, 3, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Bullets, TheDeathSoundFollowsTheKindOfEnemy) {
    struct Case {
        int value;
        const char* played;  // null: silence
    };
    const Case cases[] = {{1, "ChickenDie"}, {2, "StoneDestruction"}, {0, nullptr}, {3, nullptr}};
    OpenWithHouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        MoveEnemy* e = Chicken({1, 2, 0}, 1);
        e->ChickenValue = c.value;
        FlyOut(Fire({1, 0, 0}, {1, 10.5f, 0}));
        int chicken = 0;
        for (const auto& clip : FXSound::THIS()->ChickenDie) chicken += Sounding(clip);
        const int stone = Sounding("StoneDestruction");
        const std::string played = c.played ? c.played : "";
        EXPECT_EQ(chicken, played == "ChickenDie" ? 1 : 0);
        EXPECT_EQ(stone, played == "StoneDestruction" ? 1 : 0);
        Play(1);  // let the clip end
    }
}

// --- the lucky clover ---------------------------------------------------------

TEST_F(Bullets, LuckyNumberTwentyThreeDropsTheCloverOnTheTwentyFourthKill) {
    OpenWithHouse();
    // The count is compared before the kill is added. Kill 23 finds 22 and raises it to 23 without
    // a clover; kill 24 finds 23 and matches.
    for (int kill = 1; kill <= 23; ++kill) {
        SCOPED_TRACE(kill);
        ASSERT_FALSE(KillOne(23));
        ASSERT_EQ(gm->Checklucky(), kill);
    }
    // The last kill is spelled out instead of using KillOne because the clover's place is compared
    // with the bullet's last position.
    Chicken({1, 2, 0}, 1);
    const glm::vec3 at = FlyOut(Fire({1, 0, 0}, {1, 10.5f, 0}, 23));
    const auto clovers = SpawnedFrom("clover");
    ASSERT_EQ(clovers.size(), 1u);
    EXPECT_EQ(clovers[0]->transform.position(), at);
    const glm::vec2 v = clovers[0]->GetComponent<Rigidbody2D>()->velocity;
    EXPECT_EQ(v.x, 0);
    EXPECT_GE(v.y, 0);
    EXPECT_LE(v.y, 2);
    EXPECT_EQ(gm->Checklucky(), 1) << "the count restarts with this kill";
    EXPECT_EQ(SpawnedFrom("coin").size(), 24u) << "the clover comes with the coin";
}

TEST_F(Bullets, OnlyTheExactCountDropsAClover) {
    struct Case {
        int count, lucky;
        bool clover;
    };
    // In {23, 24} the kill raises the count to 24, yet no clover falls, as the comparison came
    // first. {30, 29} shows that the count must equal the number; having passed it is not enough.
    const Case cases[] = {
        {20, 20, true}, {29, 29, true}, {23, 24, false}, {24, 23, false}, {30, 29, false}};
    OpenWithHouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " vs " + std::to_string(c.lucky));
        gm->SetChecklucky(c.count);
        EXPECT_EQ(KillOne(c.lucky), c.clover);
        // A clover sets the count back and the kill itself is then counted, giving 1. Otherwise
        // the count just grows by one, and 30 becomes 31.
        EXPECT_EQ(gm->Checklucky(), c.clover ? 1 : c.count + 1);
    }
}

TEST_F(Bullets, EachBulletDrawsItsLuckyNumberFromTwentyToTwentyNine) {
    OpenPlay();
    std::set<int> seen;
    // With even draws, the chance that one of ten numbers is missing after 300 tries is about 2 in
    // 10^13, so a failure points to the range and not to luck.
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 from{0, 0, 0};
        GameObject* g = Spawn(Template("bullet_gun1"), from);
        g->GetComponent<BulletBehavior>()->targetPosition = {0, 10.5f, 0};
        Frame();
        seen.insert(g->GetComponent<BulletBehavior>()->RandomCheckLucky);
        // Handing the bullet back between draws means the number has to be drawn anew for each
        // flight, not once when an instance is made.
        Recycle(g);
    }
    // Comparing whole sets checks both limits at once: 19 or 30 would fail as an extra, and a
    // missing 20 or 29 as a gap.
    EXPECT_EQ(seen, (std::set<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29}));
}

// --- the boss -------------------------------------------------------------------

TEST_F(Bullets, ABossLosesHealthOnItsBarAndItsKillPaysCoinsButNoClover) {
    OpenWithHouse();
    GameObject* boss = Spawn(Template("boss_hen"), {0, 2, 0});
    auto* body = boss->GetComponent<MoveEnemy>();
    body->Heath = 5;
    Frame();
    HealthBar* bar = HealthBar::instance().Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->currentHealth, 5);
    gm->SetScore(0);
    gm->SetChecklucky(23);

    BulletBehavior* b = Fire({0, -1.5f, 0}, {0, 9, 0}, 23);
    b->damage = 2;
    FlyOut(b);
    EXPECT_EQ(body->Heath, 3);
    EXPECT_EQ(bar->currentHealth, 3);
    EXPECT_TRUE(boss->activeInHierarchy());
    EXPECT_TRUE(SpawnedFrom("coin").empty());

    b = Fire({0, -1.5f, 0}, {0, 9, 0}, 23);
    b->damage = 3;
    const glm::vec3 at = FlyOut(b);
    EXPECT_EQ(body->Heath, 0);
    EXPECT_EQ(bar->currentHealth, 0);
    EXPECT_FALSE(boss->activeInHierarchy());
    EXPECT_EQ(engine.pool.FreeCount(boss->poolSource()), 1u) << "the boss is back in the pool";
    EXPECT_EQ(gm->Score(), body->scoreBonus);
    EXPECT_EQ(gm->Checklucky(), 24) << "a boss kill counts, and drops no clover";
    EXPECT_TRUE(SpawnedFrom("clover").empty());
    EXPECT_TRUE(SpawnedFrom("fx_chicken_die").empty()) << "no drop decision";

    const auto coins = SpawnedFrom("coin");
    EXPECT_GE(coins.size(), 10u);
    EXPECT_LE(coins.size(), 19u);
    std::set<float> rises;
    for (GameObject* c : coins) {
        EXPECT_EQ(c->transform.position(), at);
        const glm::vec2 v = c->GetComponent<Rigidbody2D>()->velocity;
        EXPECT_EQ(v.x, 0);
        EXPECT_GE(v.y, 0);
        EXPECT_LE(v.y, 2);
        rises.insert(v.y);
    }
    EXPECT_EQ(rises.size(), coins.size()) << "each coin its own launch";
    const auto blasts = SpawnedFrom("fx_ship_explosion");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->transform.position(), glm::vec3(0, 2, 0)) << "where the boss was";
    EXPECT_EQ(Dying(), 1);
}

// --- what a kill and a hit show ------------------------------------------------

// The HUD's cosmetic feedback object, as the level's HUD holds it (inside
// the top strip, so the popups are placed from the strip's corner), with two
// popup slots; the camera places them.
constexpr const char* kFeedback = R"({"name": "Hud", "components": [{"type": "Canvas"}],
    "children": [{"name": "Strip", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
        "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -100], "sizeDelta": [0, 180]}],
      "children": [{"name": "Feedback", "cosmetic": true,
        "components": [{"type": "Feedback", "popupSeconds": 0.5, "popupRise": 100,
                        "shieldBurst": "@fx_shield_burst"}],
        "children": [
            {"name": "Popup", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]},
                {"type": "Text"}]},
            {"name": "Popup", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]},
                {"type": "Text"}]}]}]}]})";

struct Shown : Bullets {
    Feedback* feedback = nullptr;
    void OpenWithFeedback() {
        // The test clips have to be on disk before the level opens; they last 0.3 s.
        for (const char* clip : {"ScoreSting", "ShieldBurst"})
            WriteWav(root / "assets" / "audio" / (std::string(clip) + ".wav"), 0.3);
        OpenWithHouse();
        Add(R"({"name": "Main Camera", "components": [{"type": "Camera"}]})");
        Add(kFeedback);
        // The frame starts the feedback object before the test takes hold of it.
        Frame();
        feedback = GameObject::Find("Feedback")->GetComponent<Feedback>();
    }
    std::vector<GameObject*> Popups() const {
        std::vector<GameObject*> live;
        // An idle slot is inactive, so the active children are the popups on show. Both slots
        // share one name, which is why they are told apart by their text.
        for (GameObject* p : feedback->gameObject()->Children())
            if (p->activeSelf()) live.push_back(p);
        return live;
    }
};

// A kill shows the points it gave where it died (canvas units: 100 to the
// world unit, origin bottom-left), swelling, then rising and fading out; a
// sting plays with it. Kills beyond the slots take over the oldest.
TEST_F(Shown, AKillShowsItsPointsRisingAndFadingWhereItDied) {
    OpenWithFeedback();
    MoveEnemy* chicken = Chicken({1, 2, 0}, 1);
    chicken->scoreBonus = 150;
    FlyOut(Fire({1, 0, 0}, {1, 10.5f, 0}));
    auto live = Popups();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->GetComponent<Text>()->text, "150");
    EXPECT_EQ(Sounding("ScoreSting"), 1);
    const auto* rect = live[0]->GetComponent<RectTransform>();
    // On a canvas of 720 by 1280 the world origin is at (360, 640). A chicken at (1, 2) gives 360
    // + 100 = 460 across and 640 + 200 = 840 up, and the few units allowed above that cover the
    // rise already begun.
    EXPECT_NEAR(rect->CanvasRect().centre().x, 460, 1e-3);
    const float startY = rect->CanvasRect().centre().y;
    EXPECT_GE(startY, 840);
    EXPECT_LT(startY, 860) << "at the kill";
    EXPECT_GT(rect->extraScale.value, 1.0f) << "it swells as it appears";
    for (int i = 0; i < 18; ++i) Frame();  // 0.36 s of 0.5
    // The popup rises 100 in 0.5 s. Steady motion would bring 72 in these 0.36 s, so more than 60
    // is asked for. The swell must be over by now and the fade under way.
    EXPECT_GT(rect->CanvasRect().centre().y, startY + 60);
    EXPECT_FLOAT_EQ(rect->extraScale.value, 1.0f);
    EXPECT_LT(live[0]->GetComponent<Text>()->color.a, 1.0f) << "fading";
    // With these 8 frames the popup has had at least 26 * 0.02 = 0.52 s, just past its 0.5 s.
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_TRUE(Popups().empty()) << "gone after its half second";

    // Three kills share two slots, so the third has to take over the one that showed 10.
    for (int points : {10, 20, 30}) {
        Chicken({-1, 2, 0}, 1)->scoreBonus = points;
        FlyOut(Fire({-1, 0, 0}, {-1, 10.5f, 0}));
    }
    live = Popups();
    ASSERT_EQ(live.size(), 2u);
    std::set<std::string> shown;
    for (GameObject* p : live) shown.insert(p->GetComponent<Text>()->text);
    EXPECT_EQ(shown, (std::set<std::string>{"20", "30"})) << "the newest two";
}

// The boss flashes white for a moment at each hit that takes health; the
// shield's burst is spawned where the ship was and sounds.
TEST_F(Shown, TheBossFlashesWhenHitAndTheShieldBursts) {
    OpenWithFeedback();
    GameObject* boss = Spawn(Template("boss_hen"), {0, 2, 0});
    Frame();
    const SpriteRenderer* flash =
        boss->transform.Find("Flash")->gameObject()->GetComponent<SpriteRenderer>();
    // Taken before the shot as a baseline, since a flash sprite that stayed visible would satisfy
    // the check after the hit.
    EXPECT_EQ(flash->color.a, 0) << "no flash before a hit";
    FlyOut(Fire({0, -1.5f, 0}, {0, 9, 0}));
    Frame();
    EXPECT_GT(flash->color.a, 0.4f);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(flash->color.a, 0) << "gone a fifth of a second later";

    // A static call, made here without a ship. The burst keeps x and y but is placed 1 lower in z,
    // at -3 instead of -2.
    Feedback::ShieldBurst({0.5f, -3, -2});
    const auto bursts = SpawnedFrom("fx_shield_burst");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->transform.position(), glm::vec3(0.5f, -3, -3));
    EXPECT_TRUE(bursts[0]->IsCosmetic());
    EXPECT_EQ(Sounding("ShieldBurst"), 1);
}

// Each stone shows one of several shapes, sizes and spins, picked from the
// flourish stream alone; its body's own sprite is hidden behind a look tint
// (its fields untouched), and the body's hit flash shows on the look.
TEST_F(Shown, StonesComeInSeveralShapesSizesAndSpins) {
    OpenWithFeedback();
    // A fixed seed makes the run repeatable. The states of both shared streams are noted here and
    // must be the same at the end, so a stone's look may draw from neither.
    Random::InitState(3);
    const uint64_t play = Random::Gameplay().State();
    const uint64_t looks = Random::Cosmetic().State();
    std::set<std::string> shapes;
    std::set<float> sizes, spins;
    // Stones are spawned one at a time and handed back to the pool, so the variety must come from
    // a new pick at each spawn.
    for (int i = 0; i < 12; ++i) {
        GameObject* stone = Spawn(Template("stone"), {0, 2, 0});
        stone->GetComponent<MoveEnemy>()->beginMove = false;
        Frame();
        GameObject* look = stone->transform.Find("Look")->gameObject();
        const auto* shown = look->GetComponent<SpriteRenderer>();
        auto* body = stone->transform.Find("Body")->gameObject()->GetComponent<SpriteRenderer>();
        // The body is hidden through its look tint while its sprite and colour keep their values,
        // because the hit flash still works on that colour.
        EXPECT_EQ(body->look.value.rgba.a, 0) << "the body's sprite is not drawn";
        EXPECT_EQ(body->sprite, "stone") << "nor changed";
        shapes.insert(shown->sprite);
        sizes.insert(shown->size.x);
        const float before = look->transform.localEulerAngles.z;
        Frame();
        // The turn made in one frame stands for the spin speed; distinct values in the set mean
        // distinct speeds.
        spins.insert(look->transform.localEulerAngles.z - before);
        // Writes the colour by hand, as a hit flash would, and gives the look one frame to take it
        // over.
        body->color = {1, 0.35f, 0.35f, 1};
        Frame();
        EXPECT_EQ(shown->color, body->color) << "the hit flash shows";
        Recycle(stone);
        Frame();
    }
    // The limits sit well below the 12 stones spawned, leaving room for repeated picks.
    EXPECT_GE(shapes.size(), 3u);
    EXPECT_GE(sizes.size(), 6u);
    EXPECT_GE(spins.size(), 6u);
    // A result of 0 from rfind with position 0 means the name begins with "stone".
    for (const std::string& s : shapes) EXPECT_EQ(s.rfind("stone", 0), 0u) << s;
    for (float size : sizes) {
        // The base size 0.84 is scaled by 0.85 to 1.2, so sizes run from 0.714 to 1.008; the small
        // margin absorbs float rounding.
        EXPECT_GE(size, 0.84f * 0.85f - 1e-4f);
        EXPECT_LE(size, 0.84f * 1.2f + 1e-4f);
    }
    EXPECT_EQ(Random::Gameplay().State(), play);
    EXPECT_EQ(Random::Cosmetic().State(), looks);
}

// The coin counter's icon swells and settles each time its count changes,
// and rests hidden behind the counter's own icon otherwise.
TEST_F(Shown, TheCoinCounterPulsesWhenItsCountChanges) {
    OpenWithFeedback();
    Add(R"({"name": "Counter", "components": [{"type": "Canvas"}], "children": [
        {"name": "PurseCount", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "4"}]},
        {"name": "PursePulse", "cosmetic": true, "components": [
            {"type": "RectTransform"}, {"type": "Image", "sprite": "hud_coin"},
            {"type": "CoinPulse", "count": "/Counter/PurseCount:Text", "seconds": 0.3}]}]})");
    Frame();
    GameObject* pulse = GameObject::Find("PursePulse");
    auto* pulser = pulse->GetComponent<CoinPulse>();
    const auto* icon = pulse->GetComponent<Image>();
    const auto* rect = pulse->GetComponent<RectTransform>();
    auto* text = GameObject::Find("PurseCount")->GetComponent<Text>();
    // Taking in the first count, 4, must not pass for a change, so the icon has to stay hidden
    // through these frames.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(pulser->Pulsing()) << "no change, no pulse";
    EXPECT_EQ(icon->look.value.rgba.a, 0);
    // The pulse watches the text itself, so writing it is all a change takes; the next frame must
    // already show the icon enlarged.
    text->text = "5";
    Frame();
    EXPECT_TRUE(pulser->Pulsing());
    EXPECT_GT(icon->look.value.rgba.a, 0.5f);
    EXPECT_GT(rect->extraScale.value, 1.3f);
    // 16 frames of 0.02 s are 0.32 s, just over the 0.3 s set for the pulse.
    for (int i = 0; i < 16; ++i) Frame();
    EXPECT_FALSE(pulser->Pulsing());
    EXPECT_EQ(icon->look.value.rgba.a, 0);
    EXPECT_FLOAT_EQ(rect->extraScale.value, 1);
}

// --- what a bullet passes through ---------------------------------------------

TEST_F(Bullets, BulletsPassThroughOtherThingsAndEverythingOnceTheLevelIsOver) {
    struct Case {
        const char* tag;
        bool gameOver;
    };
    // The first two cases differ from a real target only in their tag. The last two carry tags
    // that are normally hit, so there only the end of the level can spare them.
    const Case cases[] = {{"Player", false}, {"Untagged", false}, {"enemy", true}, {"boss", true}};
    OpenWithHouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        gm->gameOver = c.gameOver;
        // Each target has a collider and health of its own, so a bullet that wrongly counted a hit
        // would show in the health as well as in its flight.
        GameObject* target = Add(std::string(R"({"name": "Target", "tag": ")") + c.tag +
                                 R"(", "position": [1, 2, 0],
                "components": [{"type": "CircleCollider2D", "radius": 0.4},
                               {"type": "MoveEnemy", "Heath": 3, "beginMove": false}]})")[0];
        Frame();
        BulletBehavior* b = Fire({1, 0, 0}, {1, 10.5f, 0});
        const glm::vec3 last = FlyOut(b);
        EXPECT_GT(last.y, 4.5f) << "it flew on to the top";
        EXPECT_EQ(target->GetComponent<MoveEnemy>()->Heath, 3);
        EXPECT_TRUE(target->activeInHierarchy());
        // The target is removed, with a frame for that to take effect, before the next one is
        // placed on the same spot; otherwise two would stand in the bullet's path.
        Destroy(target);
        Frame();
    }
}

// --- the held hit flash ---------------------------------------------------------

TEST_F(Bullets, AHeldHitFlashEndsWhenItsAnimationCallsStopAnimation) {
    gm = OpenPlay();
    // Built by hand so that the body carries the holding animator together with StopHitBullet.
    // With 9 health it survives the shot, and its animation can run on.
    GameObject* chicken = Add(R"({"name": "Held", "tag": "enemy", "position": [1, 2, 0],
        "components": [{"type": "CircleCollider2D", "radius": 0.4},
                       {"type": "MoveEnemy", "Heath": 9, "beginMove": false}],
        "children": [{"name": "Body", "components": [
            {"type": "SpriteRenderer", "sprite": "chicken_white"},
            {"type": "Animator", "controller": "hit_hold"},
            {"type": "StopHitBullet"}]}]})")[0];
    Animator* ani = chicken->transform.Find("Body")->gameObject()->GetComponent<Animator>();
    Frame();
    FlyOut(Fire({1, 0, 0}, {1, 10.5f, 0}));
    // Checked straight after the hit, while the flash is still playing. The flag stays set until
    // the animation itself clears it, and 0.3 s is enough for that.
    EXPECT_TRUE(ani->GetBool("Hit")) << "held on by the hit";
    EXPECT_TRUE(ani->IsInState("Flash"));
    Play(0.3);
    EXPECT_FALSE(ani->GetBool("Hit")) << "cleared by the flash's end";
    EXPECT_TRUE(ani->IsInState("Normal"));
}

}  // namespace
}  // namespace pg::test
