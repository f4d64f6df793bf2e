// The turn sequencer and its spawners driven through the engine: when the
// first chickens come, the rhythm of one spawner, what a spawner hands each
// chicken, and how cleared turns follow one another to the victory, held
// while anything of the turn is left or the ship is down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelplay/FireFixture.h"
#include "levelplay/LevelManager.h"
#include "levelplay/MoveEnemy.h"
#include "levelplay/SpawnChicken.h"
#include "platform/anim/Animator.h"

namespace pg::test {
namespace {

constexpr double kDt = 0.02;

// A level frame: its state, the swaying formation, a ship, a short path,
// and the chicken prototypes the spawners below release.
constexpr const char* kFrame = R"(
    {"name": "GameManager", "components": [{"type": "GameManagerBehavior", "scenesValue": 7}]},
    {"name": "ChickenHouse", "components": [{"type": "Animator", "controller": "formation_sway"}]},
    {"name": "HuntZone"},
    {"name": "Player_ingame", "position": [0, -3.5, -2]},
    {"name": "Path", "children": [
        {"name": "P0", "position": [-1, 4, 0]}, {"name": "P1", "position": [0, 3, 0]}]},
    {"name": "OwnPath", "children": [
        {"name": "Q0", "position": [2, 5, 0]}, {"name": "Q1", "position": [2, 1, 0]}]},
    {"name": "Protos", "active": false, "children": [
        {"name": "Tough", "tag": "enemy", "components": [{"type": "MoveEnemy", "Heath": 3}]},
        {"name": "Plain", "tag": "enemy",
         "components": [{"type": "MoveEnemy", "waypoints": ["/OwnPath/Q0", "/OwnPath/Q1"]}]}]})";

// A turn object with its controller and one spawner of `count` chickens.
std::string Turn(const std::string& name, int count, const std::string& spawnerFields) {
    std::string prefabs, numbers;
    for (int i = 0; i < count; ++i) {
        prefabs += std::string(i ? ", " : "") + "\"/Protos/Plain\"";
        numbers += std::string(i ? ", " : "") + "1";
    }
    return R"({"name": ")" + name + R"(", "active": false,
        "components": [{"type": "ChickenControl", "ChickenHouse": "/ChickenHouse",
                        "ChickenStartHunt": "/HuntZone"}],
        "children": [{"name": "Spawner", "components": [{"type": "SpawnChicken",
            "waypoints": ["/Path/P0", "/Path/P1"], "speedChicken": 20, "HeathChicken": 10,
            "ChickenHouse": "/ChickenHouse", "lastSpawnChicken": true,
            "waves": {"enemyPrefab": [)" +
           prefabs + R"(], "numberWave": [)" + numbers + "]}" + spawnerFields + "}]}]}";
}

class Sequencer : public FireFixture {
  protected:
    LevelManager* manager = nullptr;
    GameManagerBehavior* gm = nullptr;

    // Loads the frame, the sequencer over `turns` and the turns themselves.
    void Level(const std::vector<std::string>& turns) {
        std::string list, objects;
        for (size_t i = 0; i < turns.size(); ++i) {
            list += std::string(i ? ", " : "") + "\"/Turns/T" + std::to_string(i + 1) + "\"";
            objects += std::string(i ? ", " : "") + turns[i];
        }
        Add(std::string(kFrame) + R"(,
            {"name": "LevelManager", "components": [{"type": "LevelManager", "Level": [)" +
            list + R"(]}]},
            {"name": "Turns", "children": [)" +
            objects + "]}");
        manager = Obj("/LevelManager")->GetComponent<LevelManager>();
        gm = Manager();
    }

    GameObject* House() const { return Obj("/ChickenHouse"); }
    size_t InHouse() const { return House()->transform.childCount(); }
    bool TurnOn(int n) const { return Obj("/Turns/T" + std::to_string(n))->activeSelf(); }
    bool Swaying() const { return House()->GetComponent<Animator>()->GetBool("move"); }

    // Frames until `done` holds, at most `limit` game seconds; false on timeout.
    template <class F>
    bool PlayUntil(F done, double limit = 20) {
        for (double t = 0; t < limit; t += kDt) {
            if (done()) return true;
            Frame(kDt);
        }
        return done();
    }

    // What the guns would do: every enemy in play leaves it.
    void KillAll() {
        std::vector<GameObject*> enemies;
        engine.FindAllWithTag("enemy", enemies);
        for (GameObject* e : enemies) Recycle(e);
    }
};

// --- the first chickens and the spawner's rhythm ------------------------------

struct FirstCase {
    const char* name;
    const char* fields;  // spawner fields beyond the shared ones
    double begin;        // its timeBeginWaves
};

class FirstChicken : public Sequencer, public ::testing::WithParamInterface<FirstCase> {};

TEST_P(FirstChicken, ComesThreeSecondsAfterTheStartPlusTheSpawnersDelay) {
    const FirstCase& c = GetParam();
    Level({Turn("T1", 1, c.fields)});
    ASSERT_TRUE(PlayUntil([&] { return InHouse() > 0; }));
    // Switched on by the first frame past 3 s; the wait ends on the first
    // frame past its delay and the release is that spawner's next frame.
    EXPECT_GT(engine.time.time, 3 + c.begin);
    EXPECT_LE(engine.time.time, 3 + c.begin + 3 * kDt + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Delays, FirstChicken,
                         ::testing::Values(FirstCase{"Default", "", 0.5},
                                           FirstCase{"Longer", R"(, "timeBeginWaves": 1.25)", 1.25},
                                           FirstCase{"None", R"(, "timeBeginWaves": 0)", 0}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Sequencer, FourChickensComeAboutTimeSpawnApartAndTheLastEndsTheSpawning) {
    Level({Turn("T1", 4, R"(, "timeSpawn": 0.7)")});
    ASSERT_TRUE(PlayUntil([&] { return TurnOn(1); }));
    const double on = engine.time.time;
    std::vector<double> released;
    while (released.size() < 4 && engine.time.time < on + 5) {
        const bool before = manager->spawnedAll;
        Frame(kDt);
        while (released.size() < InHouse()) released.push_back(engine.time.time - on);
        // Only the release of the last one says all is out.
        if (!before && manager->spawnedAll) {
            EXPECT_EQ(released.size(), 4u);
        }
    }
    ASSERT_EQ(released.size(), 4u);
    // Each wait starts at its release and ends on a frame, so a release
    // lags its plan by at most two frames per wait so far.
    for (size_t k = 0; k < 4; ++k) {
        const double plan = 0.5 + 0.7 * static_cast<double>(k);
        EXPECT_GT(released[k], plan) << "chicken " << k;
        EXPECT_LE(released[k], plan + 2 * kDt * static_cast<double>(k + 1) + 1e-6)
            << "chicken " << k;
    }
    EXPECT_TRUE(manager->spawnedAll);
    Play(3);
    EXPECT_EQ(InHouse(), 4u) << "nothing more once the wave is out";
}

// --- what a spawner hands each chicken -----------------------------------------

TEST_F(Sequencer, ASpawnerGivesItsHealthOnlyToChickensWithoutTheirOwn) {
    Level({R"({"name": "T1", "active": false,
        "components": [{"type": "ChickenControl", "ChickenHouse": "/ChickenHouse"}],
        "children": [{"name": "Spawner", "components": [{"type": "SpawnChicken",
            "waypoints": ["/Path/P0", "/Path/P1"], "HeathChicken": 10, "speedChicken": 7,
            "timeSpawn": 0.1, "ChickenHouse": "/ChickenHouse",
            "waves": {"enemyPrefab": ["/Protos/Tough", "/Protos/Plain", "/Protos/Tough"],
                      "numberWave": [1, 1, 1]}}]}]})"});
    ASSERT_TRUE(PlayUntil([&] { return InHouse() == 3; }));
    const int expect[] = {3, 10, 3};
    for (size_t k = 0; k < 3; ++k) {
        auto* me = House()->transform.GetChild(k)->gameObject()->GetComponent<MoveEnemy>();
        EXPECT_EQ(me->Heath, expect[k]) << "chicken " << k;
        EXPECT_EQ(me->speed, 7) << "chicken " << k;
    }
    EXPECT_EQ(Obj("/Protos/Plain")->GetComponent<MoveEnemy>()->Heath, 0)
        << "the prototype itself is left as it was";
}

TEST_F(Sequencer, PathNumbersOutsideOneToSevenKeepTheTemplatesOwnPath) {
    Level({R"({"name": "T1", "active": false,
        "components": [{"type": "ChickenControl", "ChickenHouse": "/ChickenHouse"}],
        "children": [{"name": "Spawner", "components": [{"type": "SpawnChicken",
            "waypoints": ["/Path/P0", "/Path/P1"], "waypoints3": ["/Path/P1", "/Path/P0"],
            "timeSpawn": 0.1, "ChickenHouse": "/ChickenHouse", "speedChicken": 0.01,
            "waves": {"enemyPrefab": ["/Protos/Plain", "/Protos/Plain", "/Protos/Plain", "/Protos/Plain"],
                      "numberWave": [0, 8, 3, 3]}}]}]})"});
    ASSERT_TRUE(PlayUntil([&] { return InHouse() == 4; }));
    Frame(kDt);  // the last one starts
    auto* spawner = Obj("/Turns/T1/Spawner")->GetComponent<SpawnChicken>();
    auto chicken = [&](size_t k) {
        return House()->transform.GetChild(k)->gameObject()->GetComponent<MoveEnemy>();
    };
    for (size_t k : {0u, 1u}) {
        SCOPED_TRACE("path number " + std::to_string(k == 0 ? 0 : 8));
        EXPECT_EQ(&chicken(k)->Path(), &chicken(k)->waypoints);
        ASSERT_EQ(chicken(k)->Path().size(), 2u);
        EXPECT_EQ(chicken(k)->Path()[0].Get(), Obj("/OwnPath/Q0"));
        EXPECT_NEAR(chicken(k)->transform().position().x, 2, 0.01)
            << "starts on its own first point";
    }
    // Path 3: the spawner's very array, shared by both chickens on it.
    EXPECT_EQ(&chicken(2)->Path(), &spawner->waypoints3);
    EXPECT_EQ(&chicken(3)->Path(), &spawner->waypoints3);
    EXPECT_NEAR(chicken(2)->transform().position().y, 3, 0.01) << "starts on P1, path 3's first";
}

// --- cleared turns, one after another ---------------------------------------

TEST_F(Sequencer, EachClearedTurnBringsTheNextThreeSecondsLaterAndTheLastWinsAtOnce) {
    Level({Turn("T1", 2, ""), Turn("T2", 1, ""), Turn("T3", 1, "")});
    Frame(kDt);
    EXPECT_EQ(gm->MaxWave(), 3);
    EXPECT_EQ(gm->Wave(), 0);

    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        ASSERT_TRUE(PlayUntil([&] { return TurnOn(turn) && manager->spawnedAll; }));
        // The last chicken on its place starts the sway.
        ASSERT_TRUE(PlayUntil([&] { return Swaying(); }, 2));
        EXPECT_EQ(manager->CurrentTurn(), turn - 1);
        KillAll();
        EXPECT_EQ(gm->Wave(), turn - 1);
        EXPECT_FALSE(gm->gameOver);
        Frame(kDt);
        // Seen on the very next frame: the counter moves and the sway stops.
        EXPECT_EQ(gm->Wave(), turn);
        EXPECT_FALSE(Swaying());
        if (turn == 3) break;
        const double cleared = engine.time.time;
        ASSERT_TRUE(PlayUntil([&] { return TurnOn(turn + 1); }, 4));
        EXPECT_NEAR(engine.time.time - cleared, 3, 2 * kDt);
        EXPECT_FALSE(TurnOn(turn));
        EXPECT_FALSE(manager->spawnedAll);
    }
    EXPECT_TRUE(gm->gameOver) << "the victory comes with the last clear, without a gap";
    Play(5);
    EXPECT_EQ(gm->Wave(), 3);
    EXPECT_TRUE(TurnOn(3)) << "after the last turn nothing more happens";
}

// Whatever holds a cleared turn: the turn moves on only once it is gone.
struct HoldCase {
    const char* name;
    void (*hold)(Sequencer&);
    void (*release)(Sequencer&);
};

class Held : public Sequencer, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Held, UntilNoEnemyOrBossIsLeftAndTheShipIsAlive) {
    Level({Turn("T1", 1, ""), Turn("T2", 1, "")});
    ASSERT_TRUE(PlayUntil([&] { return manager->spawnedAll; }));
    KillAll();
    GetParam().hold(*this);
    Play(5);
    EXPECT_EQ(gm->Wave(), 0);
    EXPECT_FALSE(TurnOn(2));
    GetParam().release(*this);
    Frame(kDt);
    EXPECT_EQ(gm->Wave(), 1);
    Play(3.1);
    EXPECT_TRUE(TurnOn(2));
}

void Tagged(Sequencer& t, const char* tag) {
    t.engine.CreateObject("Straggler")->tag = tag;
}
void Remove(const char* tag) {
    Recycle(GameObject::FindWithTag(tag));
}

INSTANTIATE_TEST_SUITE_P(
    Holds, Held,
    ::testing::Values(
        // The last chicken rammed the ship: the turn waits for a continue.
        HoldCase{"ShipDown", [](Sequencer& seq) { seq.Obj("/Player_ingame")->SetActive(false); },
                 [](Sequencer& seq) { seq.Obj("/Player_ingame")->SetActive(true); }},
        HoldCase{"BossLeft", [](Sequencer& seq) { Tagged(seq, "boss"); },
                 [](Sequencer&) { Remove("boss"); }},
        HoldCase{"EnemyLeft", [](Sequencer& seq) { Tagged(seq, "enemy"); },
                 [](Sequencer&) { Remove("enemy"); }}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace pg::test
