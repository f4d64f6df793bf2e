// The formation's fire and drops driven through the engine: which chicken
// drops an egg and when, the egg's flight, the drops of a kill in the order
// of their draws, the power cap, and the two boosters bought before play.
// The draws are replayed on a copy of the seeded gameplay stream, so any
// change in their order or their bounds shows as a different outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "gamebase/SaveKeys.h"
#include "levelplay/BulletEnemy.h"
#include "levelplay/FireFixture.h"
#include "levelplay/RandomBulletEnemy.h"
#include "player/MoveItem.h"

namespace pg::test {
namespace {

// The order matches the bulletPrefab lists in the scenes below, so an index here equals the look
// the formation draws. Reordering one without the other breaks the comparison of looks.
constexpr const char* kEggs[] = {"egg_white", "egg_brown", "egg_gold"};

// A formation of `chickens` placed children at distinct places, its fire
// switched on, and a ship for it to aim at (only its name matters here).
std::string Formation(int chickens, int rateSpawn, float interval, float minSpeed, float maxSpeed) {
    std::string kids;
    for (int i = 0; i < chickens; ++i) {
        if (i) kids += ",";
        // Five chickens to a row, so no two share a place: number 6 stands at x -1, y 2. Distinct
        // places let a test tell from an egg's start which chicken dropped it.
        kids += R"({"name": "Chicken)" + std::to_string(i) + R"(", "tag": "enemy", "position": [)" +
                std::to_string(-2 + i % 5) + ", " + std::to_string(1 + i / 5) + ", 0]}";
    }
    return R"({"name": "Player_ingame", "position": [0, -4, -2]},
        {"name": "ChickenHouse", "position": [0, 0.5, 0],
         "components": [{"type": "RandomBulletEnemy", "begin": true,
            "timeSpawnBullet": )" +
           std::to_string(interval) + R"(, "rateSpawn": )" + std::to_string(rateSpawn) +
           R"(, "minSpeedBullet": )" + std::to_string(minSpeed) + R"(, "maxSpeedBullet": )" +
           std::to_string(maxSpeed) + R"(,
            "bulletPrefab": ["@egg_white", "@egg_brown", "@egg_gold"]}],
         "children": [)" +
           kids + "]}";
}

struct EnemyFire : FireFixture {
    // Looks the formation up by name at each call and gives null when there is none. The tests use
    // the result directly, so they have to Add a ChickenHouse first.
    RandomBulletEnemy* House() {
        GameObject* g = GameObject::Find("ChickenHouse");
        return g ? g->GetComponent<RandomBulletEnemy>() : nullptr;
    }
    // Eggs spawned this frame (not yet started), with the index of their look.
    std::vector<std::pair<GameObject*, int>> NewEggs() {
        std::vector<std::pair<GameObject*, int>> out;
        for (int k = 0; k < 3; ++k)
            for (GameObject* g : SpawnedFrom(kEggs[k]))
                if (!g->GetComponent<BulletEnemy>()->Started()) out.emplace_back(g, k);
        return out;
    }
    // Counts eggs of all three looks, whether they have started or not, unlike NewEggs, which
    // leaves out those that have.
    size_t EggsInPlay() {
        size_t n = 0;
        for (const char* e : kEggs) n += SpawnedFrom(e).size();
        return n;
    }
};

// --- eggs -------------------------------------------------------------------

TEST_F(EnemyFire, AnEggFromOneTwoFallsStraightDownAndLeavesBelowTheField) {
    Boot();
    // Two chickens, because a lone one drops nothing, and both in one place, so the egg's start is
    // known whichever is drawn. Equal speed bounds fix the speed at 5; only the look stays open.
    Add(R"({"name": "Player_ingame", "position": [-3, -4, -2]},
        {"name": "ChickenHouse",
         "components": [{"type": "RandomBulletEnemy", "begin": true, "timeSpawnBullet": 0.1,
            "rateSpawn": 100, "minSpeedBullet": 5, "maxSpeedBullet": 5,
            "bulletPrefab": ["@egg_white", "@egg_brown", "@egg_gold"]}],
         "children": [{"name": "A", "position": [1, 2, 0]}, {"name": "B", "position": [1, 2, 0]}]})");
    std::vector<std::pair<GameObject*, int>> eggs;
    // Attempts come every 0.1 seconds and each passes at a rate of 100, so 0.4 seconds is ample.
    // Stopping at the first egg catches it before its start, while its fields are as the formation
    // set them.
    for (int i = 0; i < 20 && eggs.empty(); ++i) {
        Frame(0.02);
        eggs = NewEggs();
    }
    ASSERT_EQ(eggs.size(), 1u);
    // No further egg may be made, or the pool's free count could change for reasons other than
    // this egg's return.
    House()->begin = false;
    GameObject* egg = eggs[0].first;
    const BulletEnemy* b = egg->GetComponent<BulletEnemy>();
    EXPECT_EQ(b->startPosition, glm::vec3(1, 2, 1));
    EXPECT_EQ(b->targetPosition, glm::vec3(1, -8.5f, 1));
    EXPECT_EQ(b->speed, 5);
    const size_t spare = engine.pool.FreeCount(egg->poolSource());

    float lowest = 2;
    // From y 2 to -5.5 at speed 5 takes 1.5 seconds, about 75 frames; the limit of 200 only keeps
    // a stuck egg from looping for ever.
    for (int i = 0; i < 200 && egg->activeInHierarchy(); ++i) {
        Frame(0.02);
        if (!egg->activeInHierarchy()) break;
        const glm::vec3 p = egg->transform.position();
        EXPECT_FLOAT_EQ(p.x, 1);
        EXPECT_FLOAT_EQ(p.z, 1);
        EXPECT_LE(p.y, lowest) << "it only falls";
        EXPECT_GE(p.y, -5.5f) << "still in play below the field";
        lowest = p.y;
    }
    EXPECT_FALSE(egg->activeInHierarchy());
    // The last place seen in play lies less than one frame's fall, 5 * 0.02 = 0.1, above the
    // limit. With the check in the loop that puts it between -5.5 and about -5.4.
    EXPECT_LT(lowest, -5.5f + 5 * 0.02f + 1e-4f) << "it left at the first frame below -5.5";
    EXPECT_EQ(engine.pool.FreeCount(egg->poolSource()), spare + 1) << "back in the pool";
}

struct FlightCase {
    const char* name;
    glm::vec3 start, target;
    float speed;
    double life;  // seconds from its start until it leaves play
};

class ShotFlight : public EnemyFire, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(ShotFlight, FliesStraightAtItsSpeedAndLeavesOnTheRule) {
    const FlightCase& c = GetParam();
    Boot();
    GameObject* shot = Spawn(Template("bullet_boss"), c.start);
    auto* b = shot->GetComponent<BulletEnemy>();
    // The test fills in by hand what the formation gives its eggs. It has to happen before the
    // first frame, in which the shot starts.
    b->speed = c.speed;
    b->startPosition = c.start;
    b->targetPosition = c.target;
    const double dt = 0.01;
    Frame(dt);  // its start
    // Taken after the starting frame, so both the distance flown and the lifetime are measured
    // from the start and not from the spawn.
    const double t0 = engine.time.time;
    const glm::vec3 dir = glm::normalize(c.target - c.start);
    double gone = -1;
    // Ten seconds at most. If the shot never leaves, gone stays -1 and the lower bound below
    // fails.
    for (int i = 0; i < 1000 && gone < 0; ++i) {
        Frame(dt);
        if (!shot->activeInHierarchy()) {
            gone = engine.time.time - t0;
            break;
        }
        const glm::vec3 d = shot->transform.position() - c.start;
        // With a direction of length 1, the length of the cross product is the shot's distance
        // from its line.
        EXPECT_NEAR(glm::length(glm::cross(d, dir)), 0, 1e-4) << "off the straight line";
        EXPECT_NEAR(glm::length(d), c.speed * (engine.time.time - t0), 1e-3);
    }
    // The shot can only leave on a frame, so it may go up to one frame late but not early.
    EXPECT_GE(gone, c.life - 1e-6);
    EXPECT_LE(gone, c.life + dt + 1e-6);
}

// Each lifetime is distance over speed up to whichever rule ends the flight first. BelowTheField
// covers 7.5 at speed 5; OnItsTarget covers 2 at speed 4; the edge cases leave at x 3.4 or -3.4,
// 0.4 out at speed 2; Slanted covers its full 5 at speed 2.5.
INSTANTIATE_TEST_SUITE_P(
    Shots, ShotFlight,
    ::testing::Values(FlightCase{"BelowTheField", {1, 2, 1}, {1, -8.5f, 1}, 5, 1.5},
                      FlightCase{"OnItsTarget", {0, 1, 0}, {0, -1, 0}, 4, 0.5},
                      FlightCase{"PastTheRightEdge", {3, 0, 0}, {5, 0, 0}, 2, 0.2},
                      FlightCase{"PastTheLeftEdge", {-3, 0, 0}, {-5, 0, 0}, 2, 0.2},
                      FlightCase{
                          "Slanted", {0, 0, 0}, {3, -4, 0}, 2.5, 2.0}),  // on its target, x 3 is in
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(EnemyFire, EachAttemptDrawsTheChanceThenTheChickenTheLookAndTheSpeed) {
    Boot();
    Add(Formation(7, 30, 0.25f, 2, 4));
    const Transform& house = GameObject::Find("ChickenHouse")->transform;
    // A copy taken before the first attempt. It advances apart from the real stream, so each draw
    // below has to repeat the formation's draw in kind, bounds and order, or all later attempts
    // disagree.
    RandomStream model = Random::Gameplay();
    int eggs = 0;
    const int attempts = 300;
    for (int a = 0; a < attempts; ++a) {
        SCOPED_TRACE("attempt " + std::to_string(a));
        Frame(0.25);  // one attempt a frame
        const int n = model.Range(0, 99);
        ASSERT_EQ(House()->numberRandom, n);
        const auto made = NewEggs();
        // Draws 0 to 29 pass, exactly 30 in 100. The drops of a kill count differently: there a
        // draw equal to the rate passes as well.
        if (n >= 30) {
            ASSERT_TRUE(made.empty());
            continue;
        }
        ++eggs;
        // Both bounds are included: 0 to 6 covers the seven chickens, and 0 to 2 the three looks.
        // The speed is drawn last and with float bounds.
        const int child = model.Range(0, 6);
        const int look = model.Range(0, 2);
        const float speed = model.Range(2.0f, 4.0f);
        ASSERT_EQ(made.size(), 1u);
        // The egg takes the x and y of the drawn chicken's place at this moment, but always depth
        // 1.
        const glm::vec3 at = house.GetChild(static_cast<size_t>(child))->position();
        const BulletEnemy* b = made[0].first->GetComponent<BulletEnemy>();
        EXPECT_EQ(b->startPosition, glm::vec3(at.x, at.y, 1));
        EXPECT_EQ(made[0].second, look);
        EXPECT_EQ(b->speed, speed);
        EXPECT_EQ(House()->timecount, 0);
    }
    // 300 attempts at 30 in 100 give about 90 eggs, so anything from 61 to 119 passes. This guards
    // against a run in which nearly all attempts take the same branch.
    EXPECT_GT(eggs, attempts * 3 / 10 - 30);
    EXPECT_LT(eggs, attempts * 3 / 10 + 30);
}

TEST_F(EnemyFire, ALoneChickenDropsNothingButTheAttemptsGoOn) {
    Boot();
    // At a rate of 100 every draw passes the chance, so only the missing second chicken can hold
    // the egg back.
    Add(Formation(1, 100, 0.25f, 2, 4));
    RandomStream model = Random::Gameplay();
    for (int a = 0; a < 40; ++a) {
        Frame(0.25);
        EXPECT_EQ(House()->numberRandom, model.Range(0, 99));
    }
    EXPECT_EQ(EggsInPlay(), 0u);
    // Equal states show that a lone chicken stops the attempt before the draws for chicken, look
    // and speed. A surplus draw would shift every later outcome.
    EXPECT_EQ(Random::Gameplay().State(), model.State()) << "one draw an attempt, no more";
}

// Eggs out at once are bounded by the fire rate and the slowest fall; the
// formation has them made before play, so its fire never grows a pool.
TEST_F(EnemyFire, FastFireHasEveryEggItCanHaveOutMadeBeforePlay) {
    Boot();
    Add(Formation(10, 100, 0.05f, 2, 2));
    Frame();  // the formation starts
    size_t made[3];
    // The baseline is read after the formation has started, so it includes the eggs it made ready.
    // Any egg made during the fire would raise the count.
    for (int k = 0; k < 3; ++k) made[k] = engine.pool.MadeCount(Template(kEggs[k]));
    size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        Frame();
        most = std::max(most, EggsInPlay());
    }
    // Without this check the unchanged counts below would prove little, since a slow fire could
    // get by on a small stock.
    EXPECT_GT(most, 3u * 6) << "more out at once than the eggs made ready in play";
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(engine.pool.MadeCount(Template(kEggs[k])), made[k]) << kEggs[k];
}

TEST_F(EnemyFire, HoldsFireWhileSwitchedOffOrWithoutTheShip) {
    Boot();
    Add(Formation(5, 100, 0.25f, 2, 4));
    // Eight intervals switched off and eight without the ship follow. An unchanged state shows
    // that no chance was even drawn in them.
    const uint64_t before = Random::Gameplay().State();
    GameObject* ship = GameObject::Find("Player_ingame");
    House()->begin = false;
    for (int i = 0; i < 8; ++i) Frame(0.25);
    House()->begin = true;
    ship->SetActive(false);
    for (int i = 0; i < 8; ++i) Frame(0.25);
    EXPECT_EQ(Random::Gameplay().State(), before);
    EXPECT_EQ(House()->timecount, 0) << "the interval does not run meanwhile";
    EXPECT_EQ(EggsInPlay(), 0u);

    ship->SetActive(true);
    // One frame as long as the interval is enough for an egg once the ship is back, as the rate of
    // 100 lets every draw pass.
    Frame(0.25);
    EXPECT_EQ(NewEggs().size(), 1u);
}

// --- drops of a kill ----------------------------------------------------------

enum class Drop { None, Power, Gun1, Gun2, Gun3, Plain };
// Indexed by the value of Drop, so both lists have to keep the same order. Entry 0 belongs to
// None, and the loops over the templates start at 1 to pass over it.
constexpr std::array<const char*, 6> kDropTemplate = {"",          "drop_power", "drop_gun1",
                                                      "drop_gun2", "drop_gun3",  "drop_plain"};

struct DropCase {
    const char* name;
    int ratePower;
    int rateItem;
    // Limit on the power items that kills may drop. At 0, as in the NoCap case, the power chance
    // is not even drawn and each kill begins with the item draw.
    int cap;
    int kills;
};

class Drops : public EnemyFire, public ::testing::WithParamInterface<DropCase> {
  protected:
    void Open(int ratePower, int rateItem, int cap) {
        Boot();
        Add(R"({"name": "ChickenHouse",
             "components": [{"type": "RandomBulletEnemy", "rateSpawnPower": )" +
            std::to_string(ratePower) + R"(, "rateSpawnItem": )" + std::to_string(rateItem) +
            R"(, "MaxPowerSpawn": )" + std::to_string(cap) + R"(,
                "GunPrefab": ["@drop_gun1", "@drop_gun2", "@drop_gun3"],
                "itemPrefab": "@drop_plain", "PowerPrefab": "@drop_power",
                "chickenDieEF": "@fx_chicken_die"}]})");
        // Lets the formation start before the first kill and before a test copies the random
        // stream.
        Frame();
    }
    // Kills a chicken at `at` and returns what it dropped, checking where
    // the drop and the death effect went; then clears them away.
    Drop Kill(glm::vec3 at) {
        House()->RandonItem(at);
        Drop found = Drop::None;
        for (size_t d = 1; d < kDropTemplate.size(); ++d) {
            for (GameObject* g : SpawnedFrom(kDropTemplate[d])) {
                // Every template is searched even after a drop was found, so a second drop from
                // the same kill fails here.
                EXPECT_EQ(found, Drop::None) << "one drop a kill";
                found = static_cast<Drop>(d);
                EXPECT_EQ(g->transform.position(), glm::vec3(at.x, at.y, 1));
                const auto* move = g->GetComponent<MoveItem>();
                EXPECT_EQ(move->startPosition, glm::vec3(at.x, at.y, 1));
                EXPECT_EQ(move->targetPosition, glm::vec3(at.x, at.y - 15, 1));
                // Taken back at once, so that the next kill's search finds only its own drop.
                Recycle(g);
            }
        }
        const auto fx = SpawnedFrom("fx_chicken_die");
        EXPECT_EQ(fx.size(), 1u) << "every kill shows its death";
        for (GameObject* g : fx) {
            // The effect keeps the kill's own depth, while the drop is moved to depth 1. The rates
            // test passes kills at depth 0.5 to tell the two apart.
            EXPECT_EQ(g->transform.position(), at);
            Recycle(g);
        }
        return found;
    }
};

// The drop rule as it reads: power first while under the cap, then the item
// chance, then gun or plain, then which gun. A rate r passes draws 0..r.
Drop Expected(RandomStream& m, const DropCase& c, int& spawnedPower) {
    // The cap is tested before the draw, so a full cap uses up no random number. With cap 2 and
    // rate 99 the first two kills draw once each and give power; from the third on, the item
    // chance is the first draw.
    if (spawnedPower < c.cap && m.Range(0, 99) <= c.ratePower) {
        ++spawnedPower;
        return Drop::Power;
    }
    if (m.Range(0, 99) > c.rateItem) return Drop::None;
    if (m.Range(0, 99) >= 50) return Drop::Plain;
    // Relies on the three guns standing next to each other in Drop: Gun1 is 2, so draws 0 to 2
    // give the values 2 to 4.
    return static_cast<Drop>(static_cast<int>(Drop::Gun1) + m.Range(0, 2));
}

TEST_P(Drops, FollowTheDrawsInTheirOrder) {
    const DropCase& c = GetParam();
    Open(c.ratePower, c.rateItem, c.cap);
    RandomStream model = Random::Gameplay();
    int modelPower = 0;
    for (int i = 0; i < c.kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        // Thirteen columns from x -3 to 3 and nine rows from y 0 to 2 vary the place of the kills,
        // so a drop at a fixed spot would be noticed.
        const glm::vec3 at{-3 + 0.5f * static_cast<float>(i % 13),
                           0.25f * static_cast<float>(i % 9), 0.5f};
        const Drop want = Expected(model, c, modelPower);
        ASSERT_EQ(static_cast<int>(Kill(at)), static_cast<int>(want));
    }
    EXPECT_EQ(House()->SpawnedPower, modelPower);
    // The drops alone could agree by chance; equal states also prove that the last kill made no
    // draw too many.
    EXPECT_EQ(Random::Gameplay().State(), model.State());
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Drops,
    ::testing::Values(DropCase{"ItemBoosterRates", 0, 15, 100, 1500},
                      DropCase{"CapOfTwoUnderCertainPower", 99, 15, 2, 300},
                      DropCase{"ZeroRatesStillOneInAHundred", 0, 0, 1000, 1500},
                      DropCase{"EvenOdds", 50, 50, 40, 600}, DropCase{"NoCap", 30, 99, 0, 300}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(EnemyFire, ARateOfFifteenGivesSixteenInAHundred) {
    const int kills = 20000;
    Boot();
    // The cap lies far above the 20000 kills, so the power chance is drawn at every one of them
    // and the shares below stay simple to work out.
    Add(R"({"name": "ChickenHouse",
         "components": [{"type": "RandomBulletEnemy", "rateSpawnPower": 0, "rateSpawnItem": 15,
            "MaxPowerSpawn": 1000000,
            "GunPrefab": ["@drop_gun1", "@drop_gun2", "@drop_gun3"],
            "itemPrefab": "@drop_plain", "PowerPrefab": "@drop_power"}]})");
    Frame();
    int power = 0, guns = 0, plain = 0;
    for (int i = 0; i < kills; ++i) {
        House()->RandonItem({0, 0, 0});
        power += static_cast<int>(SpawnedFrom("drop_power").size());
        plain += static_cast<int>(SpawnedFrom("drop_plain").size());
        for (const char* g : {"drop_gun1", "drop_gun2", "drop_gun3"})
            guns += static_cast<int>(SpawnedFrom(g).size());
        // Clears the drops after each kill; otherwise the counts above would add the same items
        // again at every later kill.
        for (size_t d = 1; d < kDropTemplate.size(); ++d)
            for (GameObject* g : SpawnedFrom(kDropTemplate[d])) Recycle(g);
    }
    // 1 in 100 for power; of the rest 16 in 100 drop an item, half of them guns.
    EXPECT_NEAR(power, 200, 45);
    // With about 200 power items 19800 kills remain, of which 16 in 100 make some 3168 items, near
    // 1584 guns and as many plain ones.
    const double rest = kills - power;
    EXPECT_NEAR(guns + plain, rest * 0.16, 120);
    EXPECT_NEAR(guns, plain, 110);
}

// --- the boosters bought before the level ----------------------------------------

struct BoosterCase {
    const char* name;
    int bought;
    int rateItem;     // after the level's start
    int savedAfter;   // "BoughtItem" after the start
    bool powerFalls;  // one power item down the middle
};

class Booster : public EnemyFire, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(Booster, AppliesAtTheLevelStart) {
    const BoosterCase& c = GetParam();
    Boot();
    // Saved before the formation is added, since the booster is applied when the formation starts.
    Saved::SetInt(SaveKeys::BoughtItem, c.bought);
    Add(R"({"name": "ChickenHouse",
         "components": [{"type": "RandomBulletEnemy", "rateSpawnItem": 10, "rateSpawnPower": 5,
            "PowerPrefab": "@drop_power"}]})");
    Frame();
    EXPECT_EQ(House()->rateSpawnItem, c.rateItem);
    // Boosters 1 and 2 are used up and the saved value goes back to 0. Number 3 has to be left in
    // place, as the formation does not act on it.
    EXPECT_EQ(Saved::GetInt(SaveKeys::BoughtItem), c.savedAfter);
    const auto power = SpawnedFrom("drop_power");
    ASSERT_EQ(power.size(), c.powerFalls ? 1u : 0u);
    EXPECT_EQ(House()->SpawnedPower, 0)
        << "the booster's item is not one of the kills' power items";
    if (!c.powerFalls) return;
    const auto* move = power[0]->GetComponent<MoveItem>();
    // The booster's item falls at depth 0 from y 6 to -6, unlike a kill's drop, which moves at
    // depth 1 and ends 15 below its start.
    EXPECT_EQ(move->startPosition, glm::vec3(0, 6, 0));
    EXPECT_EQ(move->targetPosition, glm::vec3(0, -6, 0));
    Play(1);
    EXPECT_FLOAT_EQ(power[0]->transform.position().x, 0);
    EXPECT_LT(power[0]->transform.position().y, 6) << "falling";
}

INSTANTIATE_TEST_SUITE_P(Bought, Booster,
                         ::testing::Values(BoosterCase{"None", 0, 10, 0, false},
                                           BoosterCase{"MoreItems", 1, 15, 0, false},
                                           BoosterCase{"PowerAtStart", 2, 10, 0, true},
                                           BoosterCase{"ShieldIsTheShips", 3, 10, 3, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace pg::test
