// Chickens in flight, driven through the engine: the path with and without
// loop, the dive planned by the formation controller and the way back, the
// windows in which the formation lets a diver go and take it back, the cap
// of 35 hunters per turn, lone dives, and ramming the ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamebase/SaveKeys.h"
#include "levelplay/ChickenControl.h"
#include "levelplay/FireFixture.h"
#include "levelplay/MoveEnemy.h"
#include "levelplay/SpawnChicken.h"
#include "platform/services/Handheld.h"
#include "player/Player.h"
#include "screens/UnhideChickenMain.h"

namespace pg::test {
namespace {

// Steps the engine frame by frame and reads the chickens' state after each step. Flock adds one
// small sky to FireFixture's engine, and its tests either let a chicken fly its path or set the
// flags that put it straight into a later state. A chicken goes from beginMove through checkInHunt
// and beginHunt to checkOutHunt, and changes parent between the formation and the hunt zone on the
// way. ChickenControl picks the divers once MakeArrayWithChicken has gathered the formation. Ram
// works without that sky: it loads a real ship and puts a chicken on top of it.
constexpr double kDt = 0.02;

// A formation that stands still unless a test moves it, a still parent for
// divers, a ship root without a hit area (so a dive can end on it), a
// controller, a path of four points, a spawner that only lends its path
// and a bare chicken prototype.
constexpr const char* kSky = R"(
    {"name": "GameManager", "components": [{"type": "GameManagerBehavior", "scenesValue": 7}]},
    {"name": "ChickenHouse"},
    {"name": "HuntZone"},
    {"name": "Player_ingame", "position": [1, -3.5, -2]},
    {"name": "Control", "components": [{"type": "ChickenControl", "ChickenHouse": "/ChickenHouse",
        "ChickenStartHunt": "/HuntZone", "checkHunt": true, "timeBeginHunt": 0, "timeHunt": 2,
        "HeSovy": 1, "HeSoElapse_time": 1}]},
    {"name": "Path", "children": [
        {"name": "P0", "position": [-2, 4, 0]}, {"name": "P1", "position": [2, 4, 0]},
        {"name": "P2", "position": [2, 0, 0]}, {"name": "P3", "position": [-2, 0, 0]}]},
    {"name": "Home", "children": [
        {"name": "H0", "position": [0, 4, 0]}, {"name": "H1", "position": [0, 3, 0]}]},
    {"name": "Spawner", "components": [{"type": "SpawnChicken",
        "waypoints": ["/Path/P0", "/Path/P1", "/Path/P2"]}]},
    {"name": "Protos", "active": false, "children": [
        {"name": "Hen", "tag": "enemy", "components": [{"type": "MoveEnemy", "speed": 10}]}]})";

// Shared ground for the flight tests: the sky above, plus helpers that put chickens into the
// formation and run frames until something happens. Tests call control->MakeArrayWithChicken()
// themselves, so no hunter is picked before a test is ready for it.
class Flock : public FireFixture {
  protected:
    GameObject* house = nullptr;
    ChickenControl* control = nullptr;

    void SetUp() override {
        FireFixture::SetUp();
        Add(kSky);
        house = Obj("/ChickenHouse");
        control = Obj("/Control")->GetComponent<ChickenControl>();
    }

    // A chicken of the formation flying its own path of the given points.
    MoveEnemy* Hen(const std::vector<std::string>& path, glm::vec3 at = {0, 0, 0}) {
        GameObject* g = Spawn(Obj("/Protos/Hen"), at);
        g->transform.SetParent(&house->transform);
        auto* me = g->GetComponent<MoveEnemy>();
        // The path is filled before the chicken's first frame. With an empty list it has no path
        // of its own, which Settled and the lone divers build on.
        for (const auto& p : path) me->waypoints.push_back(Obj(p));
        return me;
    }
    // One already in its place at `at`, as after its path.
    MoveEnemy* Settled(glm::vec3 at) {
        MoveEnemy* me = Hen({}, at);
        // Cleared before any frame runs, so the chicken counts as arrived and does not try to fly
        // its empty path.
        me->beginMove = false;
        return me;
    }

    // Runs frames until `done` holds, and returns false once `limit` seconds of game time are used
    // up, so a condition that stays false fails the test instead of hanging it. The condition is
    // tested before each frame, so one that already holds costs no frame; a limit of 0.1 allows
    // about five.
    template <class F>
    bool PlayUntil(F done, double limit = 20) {
        for (double t = 0; t < limit; t += kDt) {
            if (done()) return true;
            Frame(kDt);
        }
        // One more look, for a condition that the last frame made true.
        return done();
    }
};

// --- the path ---------------------------------------------------------------

struct PathCase {
    const char* name;
    bool loop;
    std::vector<int> visits;  // points reached, in order (it starts on point 0)
};

class FourPoints : public Flock, public ::testing::WithParamInterface<PathCase> {};

// Records which points the chicken lands on, frame by frame, and compares the start of that record
// with the case. A point counts only when the position equals it exactly, so flying close by or
// overshooting is not a visit.
TEST_P(FourPoints, AreFlownInOrder) {
    const PathCase& c = GetParam();
    MoveEnemy* me = Hen({"/Path/P0", "/Path/P1", "/Path/P2", "/Path/P3"});
    me->loop = c.loop;
    std::vector<int> visits;
    bool offTheChord = false;  // leaving point 3 for point 1 goes straight
    const glm::vec3 p1 = Obj("/Path/P1")->transform.position();
    const glm::vec3 p3 = Obj("/Path/P3")->transform.position();
    // 400 frames of 0.02 s are 8 s of flight. The looping case may go round more often than its
    // list says; the surplus is cut off below.
    for (int f = 0; f < 400; ++f) {
        Frame(kDt);
        const glm::vec3 at = me->transform().position();
        // Staying on a point for many frames counts as one visit, because a point equal to the
        // last recorded one is skipped. The chicken that stops on point 3 therefore ends with a
        // single 3.
        for (int j = 0; j < 4; ++j)
            if (at == me->Path()[static_cast<size_t>(j)]->transform.position() &&
                (visits.empty() || visits.back() != j))
                visits.push_back(j);
        // True only between leaving point 3 and landing on the next point, so in practice only
        // when looping.
        if (!visits.empty() && visits.back() == 3 && at != p3) {
            // The cross product is zero while the chicken is on the line from point 3 to point 1.
            // With b = (4, 4), an offset of (1, 1) gives 1*4 - 1*4 = 0, while (1, 0) gives 4 and
            // is off the chord.
            const glm::vec3 a = at - p3, b = p1 - p3;
            offTheChord |= std::abs(a.x * b.y - a.y * b.x) > 1e-3f;
        }
    }
    // Must come before the resize, which would pad a short record with zeros.
    ASSERT_GE(visits.size(), c.visits.size());
    visits.resize(c.visits.size());
    EXPECT_EQ(visits, c.visits);
    EXPECT_FALSE(offTheChord);
    EXPECT_EQ(me->beginMove, c.loop);
    if (!c.loop) {
        // currentWaypoint is the point the current leg starts from: the last leg of four points
        // runs from 2 to 3, so it rests at 2.
        EXPECT_EQ(me->currentWaypoint, 2);
        EXPECT_EQ(me->transform().position(), p3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loops, FourPoints,
    ::testing::Values(PathCase{"StopsOnTheLast", false, {1, 2, 3}},
                      PathCase{"GoesBackToTheSecond", true, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// --- the dive and the way back -----------------------------------------------

TEST_F(Flock, ADiveFromAboveFallsToTheShipsHeightAndFliesBackToItsPlace) {
    // A path of one short leg, ending at (0, 3, 0). That end is the place the chicken has to find
    // again after the dive.
    MoveEnemy* me = Hen({"/Home/H0", "/Home/H1"});
    ASSERT_TRUE(PlayUntil([&] { return !me->beginMove; }));
    ASSERT_EQ(me->transform().position(), glm::vec3(0, 3, 0));
    control->MakeArrayWithChicken();
    // Both flags are accepted because a chosen chicken may already have left by the time the frame
    // is over.
    ASSERT_TRUE(PlayUntil([&] { return me->checkInHunt || me->beginHunt; }));
    // The ship is at (1, -3.5), the chicken at (0, 3), and the dive lasts 2 s. Sideways that is (1
    // - 0) / 2 = 0.5. Upwards it is (-3.5 - 3 + 9.9 * 2 * 2) / 2 = 33.1 / 2 = 16.55, so the
    // chicken rises first and then falls.
    EXPECT_FLOAT_EQ(me->Vx(), 0.5f);
    EXPECT_NEAR(me->Vy(), 16.55f, 1e-4f);
    EXPECT_FLOAT_EQ(me->DiveFloor(), -3.5f);
    EXPECT_FLOAT_EQ(me->timeHunt, 2);

    ASSERT_TRUE(PlayUntil([&] { return me->beginHunt; }, 0.1)) << "the formation is in the middle";
    // Out of the formation's hierarchy, the diver no longer moves along with it.
    EXPECT_EQ(me->transform().parent(), &Obj("/HuntZone")->transform);
    const double start = engine.time.time;
    // Where each frame of the dive left it, and when.
    std::vector<glm::vec3> dive{me->transform().position()};
    double last = start;
    // The time bound ends the loop if the dive does not end by itself; the checkOutHunt assertion
    // below then fails.
    while (me->beginHunt && engine.time.time < start + 5) {
        Frame(kDt);
        // The frame that ends the dive is left out, so `dive` and `last` describe only frames
        // spent diving, and the last sample is the first one at or below the ship's height.
        if (!me->beginHunt) break;
        dive.push_back(me->transform().position());
        last = engine.time.time;
        EXPECT_EQ(dive.back().z, -1);
    }
    ASSERT_TRUE(me->checkOutHunt);
    ASSERT_GE(dive.size(), 2u);
    // A throw of gravity 9.9 meets the ship's height after about 2 s, x
    // having gone 0.5 a second; the frame steps overshoot a little.
    EXPECT_GT(dive[dive.size() - 2].y, -3.5f);
    EXPECT_LE(dive.back().y, -3.5f);
    // Three frames of slack. At 0.5 a second, 0.06 s is 0.03 in x, which fits the 0.04 allowed on
    // the next line.
    EXPECT_NEAR(last - start, 2, 0.06);
    EXPECT_NEAR(dive.back().x, 1, 0.04);

    float z = me->transform().position().z;
    ASSERT_TRUE(PlayUntil(
        [&] {
            // The check sits in the condition so that it runs on every frame of the way back, each
            // against the frame before.
            EXPECT_GE(me->transform().position().z, z) << "z heads for 1";
            z = me->transform().position().z;
            return !me->checkOutHunt;
        },
        3));
    // Back at the end of its path in x and y, but at z 1 and not the 0 it had before the dive.
    EXPECT_EQ(me->transform().position(), glm::vec3(0, 3, 1));
    EXPECT_EQ(me->transform().parent(), &house->transform);
}

// One position of the formation and whether the window is open there. Both window tests use it,
// each with its own limits.
struct WindowCase {
    const char* name;
    float houseX;
    bool lets;
};

std::string WindowName(const ::testing::TestParamInfo<WindowCase>& info) {
    return info.param.name;
}

class LeaveWindow : public Flock, public ::testing::WithParamInterface<WindowCase> {};

// Sets by hand what the controller would set on a chosen chicken, then gives it one frame to
// decide. It either leaves, changing flag and parent together, or stays chosen and in the
// formation.
TEST_P(LeaveWindow, AChosenChickenLeavesOnlyWhileTheFormationIsStrictlyWithinPointTwo) {
    MoveEnemy* me = Settled({0, 3, 0});
    Frame(kDt);
    // Moved only after the chicken's first frame, so the chicken has started in a formation that
    // stood in the middle.
    house->transform.localPosition.x = GetParam().houseX;
    me->checkInHunt = true;
    me->ChickenHouse = house;
    me->ChickenStartHunt = Obj("/HuntZone");
    Frame(kDt);
    EXPECT_EQ(me->beginHunt, GetParam().lets);
    EXPECT_EQ(me->checkInHunt, !GetParam().lets);
    EXPECT_EQ(me->transform().parent() == &house->transform, !GetParam().lets);
}

INSTANTIATE_TEST_SUITE_P(Edges, LeaveWindow,
                         ::testing::Values(WindowCase{"Right", 0.3f, false},
                                           WindowCase{"OnTheRightEdge", 0.2f, false},
                                           WindowCase{"InsideTheRightEdge", 0.199f, true},
                                           WindowCase{"Middle", 0, true},
                                           WindowCase{"InsideTheLeftEdge", -0.199f, true},
                                           WindowCase{"OnTheLeftEdge", -0.2f, false}),
                         WindowName);

class ReturnWindow : public Flock, public ::testing::WithParamInterface<WindowCase> {};

// Puts a chicken directly at the end of its way back: in the hunt zone, on its place, with
// checkOutHunt set. Only the formation's x then decides whether it is taken in.
TEST_P(ReturnWindow, AReturnedChickenWaitsOnItsPlaceUntilTheFormationIsWithinPointZeroOne) {
    MoveEnemy* me = Hen({"/Home/H0", "/Home/H1"});
    Frame(kDt);  // started on its path
    // The path is cut short after one frame; its last point, H1, still serves as the place to
    // return to.
    me->beginMove = false;
    me->transform().SetParent(&Obj("/HuntZone")->transform);
    me->ChickenHouse = house;
    me->checkOutHunt = true;
    me->transform().SetPosition({0, 3, 1});
    house->transform.localPosition.x = GetParam().houseX;
    for (int i = 0; i < 3; ++i) Frame(kDt);
    const glm::vec3 at = me->transform().position();
    // H1 is no child of the house, so the place stays at x 0 wherever the formation is. The
    // tolerance absorbs the rounding of joining a parent that is slightly off centre.
    EXPECT_NEAR(at.x, 0, 1e-5f) << "on its place either way";
    EXPECT_EQ(glm::vec2(at.y, at.z), glm::vec2(3, 1));
    EXPECT_EQ(me->checkOutHunt, !GetParam().lets);
    EXPECT_EQ(me->transform().parent() == &house->transform, GetParam().lets);
}

INSTANTIATE_TEST_SUITE_P(Edges, ReturnWindow,
                         ::testing::Values(WindowCase{"Right", 0.05f, false},
                                           WindowCase{"OnTheRightEdge", 0.01f, false},
                                           WindowCase{"InsideTheRightEdge", 0.0099f, true},
                                           WindowCase{"Middle", 0, true},
                                           WindowCase{"InsideTheLeftEdge", -0.0099f, true},
                                           WindowCase{"OnTheLeftEdge", -0.01f, false}),
                         WindowName);

// --- sending hunters ----------------------------------------------------------

struct HuntCase {
    const char* name;
    int formation;          // chickens in the formation
    int destroyed;          // a slot freed before its turn, or -1
    std::vector<int> sent;  // slots sent, in order
};

class Hunters : public Flock, public ::testing::WithParamInterface<HuntCase> {};

// Notes the first frame in which each chicken shows any hunting state, then checks the order of
// the slots and the time between them.
TEST_P(Hunters, GoOneEveryHalfSecondInSlotOrderAtMostThirtyFive) {
    const HuntCase& c = GetParam();
    std::vector<MoveEnemy*> hens;
    // Rows of 40, x from -3 to 2.85, with y rising 0.01 per chicken so that no two share a place.
    for (int k = 0; k < c.formation; ++k)
        hens.push_back(Settled({-3 + 0.15f * static_cast<float>(k % 40), 2 + 0.01f * k, 0}));
    Frame(kDt);
    control->MakeArrayWithChicken();
    // Destroyed after the gathering, so its slot stays in the array but is empty when its turn
    // comes.
    if (c.destroyed >= 0) Destroy(hens[static_cast<size_t>(c.destroyed)]->gameObject());
    std::vector<int> sent;
    std::vector<double> when;
    std::vector<bool> seen(hens.size(), false);
    // 35 hunters have 34 gaps of at most 0.54 s, about 18.4 s in all. The rest of the 25 s would
    // show a 36th.
    for (double t = 0; t < 25; t += kDt) {
        Frame(kDt);
        for (size_t k = 0; k < hens.size(); ++k) {
            // The destroyed chicken is ruled out first, so its pointer is not followed. `seen`
            // keeps a chicken that is still diving, or dives again, from being listed twice.
            if (static_cast<int>(k) == c.destroyed || seen[k]) continue;
            if (hens[k]->checkInHunt || hens[k]->beginHunt || hens[k]->checkOutHunt) {
                seen[k] = true;
                sent.push_back(static_cast<int>(k));
                when.push_back(engine.time.time);
            }
        }
    }
    EXPECT_EQ(sent, c.sent);
    for (size_t i = 1; i < when.size(); ++i) {
        // Two hunters sent in one frame would give a gap of 0 and fail here.
        EXPECT_GT(when[i] - when[i - 1], 0.5 - 1e-6) << "hunter " << i;
        // Holds across an empty slot too: with slot 1 destroyed, slot 2 must follow slot 0 within
        // 0.54 s, not after two waits.
        EXPECT_LE(when[i] - when[i - 1], 0.5 + 2 * kDt) << "hunter " << i;
    }
}

// The slots from `from` up to but not including `to`, without `skip`: Slots(0, 5, 1) is 0, 2, 3,
// 4. The default of -1 skips nothing.
std::vector<int> Slots(int from, int to, int skip = -1) {
    std::vector<int> v;
    for (int k = from; k < to; ++k)
        if (k != skip) v.push_back(k);
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Formations, Hunters,
    ::testing::Values(HuntCase{"Three", 3, -1, Slots(0, 3)},
                      HuntCase{"FortySendsTheFirstThirtyFive", 40, -1, Slots(0, 35)},
                      HuntCase{"AnEmptySlotIsSkippedAtOnce", 5, 1, Slots(0, 5, 1)},
                      HuntCase{"FiftyIsNotGathered", 50, -1, {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The formation is gathered while the ship is there, so only the missing ship holds the hunter
// back. It goes in the first frame after the ship returns, without a fresh wait.
TEST_F(Flock, HuntersWaitWhileTheShipIsDown) {
    MoveEnemy* me = Settled({0, 3, 0});
    Frame(kDt);
    control->MakeArrayWithChicken();
    Obj("/Player_ingame")->SetActive(false);
    Play(3);
    EXPECT_FALSE(me->checkInHunt || me->beginHunt);
    Obj("/Player_ingame")->SetActive(true);
    Frame(kDt);
    EXPECT_TRUE(me->checkInHunt || me->beginHunt);
}

// --- lone dives -----------------------------------------------------------------

TEST_F(Flock, ALoneHunterRewritesItsSharedPathToFlyAtTheShipAndKeepsOneDot) {
    auto* spawner = Obj("/Spawner")->GetComponent<SpawnChicken>();
    MoveEnemy* lone = Hen({});
    lone->FlyPathOf(*spawner, 1);
    lone->huntAlone = true;
    MoveEnemy* other = Hen({});
    other->FlyPathOf(*spawner, 1);
    // Standing still, it only serves to look at the path it shares with the lone hunter.
    other->speed = 0;
    ASSERT_TRUE(PlayUntil([&] { return lone->Dot() != nullptr; }));
    GameObject* dot = lone->Dot();
    // The first two points of the spawner's own list are replaced, the first by the chicken itself
    // and the second by its Dot, so the leg from 0 to 1 leads from wherever it is to the ship.
    EXPECT_EQ(spawner->waypoints[0].Get(), lone->gameObject());
    EXPECT_EQ(spawner->waypoints[1].Get(), dot);
    EXPECT_EQ(other->Path()[1].Get(), dot) << "the other chicken of the path sees it";
    EXPECT_EQ(dot->transform.position(), glm::vec3(1, -3.5f, -2));
    EXPECT_EQ(lone->currentWaypoint, 0);
    // The Dot has the ship's z of -2, but the chicken arrives with its own z of 0: only x and y
    // are taken from the ship.
    ASSERT_TRUE(
        PlayUntil([&] { return lone->transform().position() == glm::vec3(1, -3.5f, 0); }, 3))
        << "straight at the spot where the ship was";

    // The next pass aims at the ship's new place with the same Dot.
    Obj("/Player_ingame")->transform.SetPosition({-1, -3.5f, -2});
    // Waits for the leg after the Dot and then for the start of the next pass, since the aim is
    // taken anew only there.
    ASSERT_TRUE(PlayUntil([&] { return lone->currentWaypoint == 1; }));
    ASSERT_TRUE(PlayUntil([&] { return lone->currentWaypoint == 0; }));
    EXPECT_EQ(lone->Dot(), dot);
    EXPECT_EQ(dot->transform.position(), glm::vec3(-1, -3.5f, -2));

    // Pooled chickens keep theirs across spawns rather than piling up Dots.
    for (int i = 0; i < 3; ++i) {
        // Goes back to the pool, so the next Hen can be handed the same object, which has to be
        // set up as a lone hunter again.
        Recycle(lone->gameObject());
        lone = Hen({});
        lone->FlyPathOf(*spawner, 1);
        lone->huntAlone = true;
        ASSERT_TRUE(PlayUntil([&] { return lone->Dot() != nullptr; }));
    }
    int dots = 0;
    // Counted by name over the whole engine, leaving out destroyed objects, so a Dot left behind
    // by an earlier spawn would show up.
    for (const auto& o : engine.Objects()) dots += o->name == "Dot" && !o->IsDestroyed();
    EXPECT_EQ(dots, 1);
}

// --- the reward of a kill ----------------------------------------------------

TEST_F(Flock, EachKillAddsItsBonusToTheScoreAndOneToTheLuckyCount) {
    GameObject* red = Spawn(Template("chicken_red"), {0, 2, 0});
    GameObject* gold = Spawn(Template("chicken_gold"), {1, 2, 0});
    Frame(kDt);
    GameManagerBehavior* gm = Manager();
    // Called directly, without a hit, so one chicken can score twice: red, gold and red make 2 * r
    // + g points and a count of 3.
    red->GetComponent<MoveEnemy>()->ScoreAdd();
    gold->GetComponent<MoveEnemy>()->ScoreAdd();
    red->GetComponent<MoveEnemy>()->ScoreAdd();
    // Read from the templates, so retuning a bonus does not break the test.
    const int r = Template("chicken_red")->GetComponent<MoveEnemy>()->scoreBonus;
    const int g = Template("chicken_gold")->GetComponent<MoveEnemy>()->scoreBonus;
    EXPECT_EQ(gm->Score(), 2 * r + g);
    EXPECT_EQ(gm->Checklucky(), 3);
}

// --- ramming the ship -----------------------------------------------------------

struct RamCase {
    const char* name;
    bool shield;
    const char* tag;
    int vibrate;  // the player's vibration switch
    bool over;    // the level has already ended
};

// Uses the real ship template and not Flock's bare Player_ingame, which has no hit area to ram.
class Ram : public FireFixture, public ::testing::WithParamInterface<RamCase> {};

// One ram per case. A shield is used up and the ship stays; without one the ship is lost, with its
// explosion, its death sound and the end of the music. The rammer's tag decides only whether it
// survives.
TEST_P(Ram, TheShieldTakesItOrTheShipIsLostAndAChickenIsSpent) {
    const RamCase& c = GetParam();
    Boot();
    // Saved before the ship is added, because the ship starts with its shield from this value; the
    // saveZone assertion below confirms it.
    if (c.shield) Saved::SetInt(SaveKeys::BoughtItem, 3);
    UnhideChickenMain::CheckVibrate() = c.vibrate;
    Add(R"({"name": "GameManager", "components": [{"type": "GameManagerBehavior", "scenesValue": 7}]},
           {"template": "player_ship"})");
    Frame();
    GameObject* ship = Obj("/Player_ingame/Player");
    Player* player = ship->GetComponent<Player>();
    GameManagerBehavior* gm = Manager();
    ASSERT_EQ(player->saveZone, c.shield);
    // Some track has to be playing first, or the later check that the music stopped would prove
    // nothing.
    ASSERT_GT(Sounding("music_level1") + Sounding("music_level2") + Sounding("music_level3"), 0);

    GameObject* hen =
        Spawn(Template("chicken_white"), ship->transform.position() + glm::vec3(0, 3, 0));
    // The tag alone turns the white chicken into a boss for this test.
    hen->tag = c.tag;
    gm->gameOver = c.over;
    Frame();
    // Moved onto the ship only after a frame spent 3 above it, so the contact begins with both
    // already running.
    hen->transform.SetPosition(ship->transform.position());
    Frame();

    const bool boss = std::string(c.tag) == "boss";
    EXPECT_EQ(hen->activeInHierarchy(), boss) << "a chicken is spent on the ram, a boss stays";
    EXPECT_EQ(gm->Score(), 0);
    // False in every case: the shield was either spent on this ram or not there to begin with.
    EXPECT_FALSE(player->saveZone);
    EXPECT_FALSE(Obj("/Player_ingame/Player/SaveZone")->activeSelf());
    EXPECT_EQ(Obj("/Player_ingame")->activeSelf(), c.shield);
    // A shielded ram leaves the flag as it was: true only in the case that starts after the end.
    EXPECT_EQ(gm->gameOver, !c.shield || c.over);
    EXPECT_EQ(gm->checkDefeat, c.shield ? 0 : 1);
    EXPECT_EQ(SpawnedFrom("fx_ship_explosion").size(), c.shield ? 0u : 1u);
    const int music =
        Sounding("music_level1") + Sounding("music_level2") + Sounding("music_level3");
    // Summed because any one of the three may play; a lost ship must sound exactly one.
    const int death = Sounding("PlayerDie1") + Sounding("PlayerDie2") + Sounding("PlayerDie3");
    EXPECT_EQ(music > 0, c.shield);
    EXPECT_EQ(death, c.shield ? 0 : 1);
    // The phone shakes once for a shielded ram as well as for a lost ship, as long as the switch
    // is 1.
    EXPECT_EQ(engine.Get<Handheld>().vibrations, c.vibrate == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ships, Ram,
    ::testing::Values(RamCase{"Shielded", true, "enemy", 1, false},
                      RamCase{"ShieldedWithoutVibration", true, "enemy", 0, false},
                      RamCase{"Unshielded", false, "enemy", 1, false},
                      RamCase{"UnshieldedWithoutVibration", false, "enemy", 0, false},
                      RamCase{"UnshieldedByABoss", false, "boss", 1, false},
                      RamCase{"ShieldedByABoss", true, "boss", 0, false},
                      // Rams are not stopped by the end of play.
                      RamCase{"ShieldedAfterTheEnd", true, "enemy", 0, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace pg::test
