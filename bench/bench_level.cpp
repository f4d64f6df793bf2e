// The busiest moment of level 5, logic only: the hen boss in its ring phase
// (pattern 8, three rings of nine per volley), the ship on gun style 2 at
// level 12 pouring bullets into it, and a shower of coins in flight. The
// level is loaded and played through the Runtime as the game plays it; the
// moment is then set up through the behaviours' own fields and operations,
// warmed up, and timed one frame at a time with the frame's heap allocations
// counted (the budget is 0.25 ms and no allocation per frame).
//
// BM_Level/n plays level n (24: Endless) as the simulator's autopilot plays
// it, to its end or four minutes, and times each frame after the first two
// seconds: the busiest frame of every level against the same budget.
//
// BM_Stress/k plays Level5 from its first turn with every chicken spawner
// copied k times and the formation's fire k times as fast, the ship steered
// by the autopilot (so the turns are cleared) under a shield raised again
// before every frame, and times each frame. Besides the
// objects in play (most of them the paths' waypoints, which never move) it
// reports the chickens alive and the turn it reached.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "RegisterGame.h"
#include "gamebase/SceneNames.h"
#include "levelplay/BulletBossControl.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/GameState.h"
#include "levelplay/HealthBar.h"
#include "levelplay/LevelManager.h"
#include "levelplay/MoveEnemy.h"
#include "levelplay/RandomBulletEnemy.h"
#include "levelplay/SpawnChicken.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/app/Runtime.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/Pool.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Player.h"
#include "support/AllocCounter.h"

namespace {

using namespace pg;

constexpr double kFrame = 1.0 / 60;
constexpr int kRingPhase = 2;        // the hen's third phase: Fans, Sweep, Rings
constexpr size_t kCoins = 24;        // coins kept in flight
constexpr int kBossHeath = 1 << 30;  // the boss outlives any benchmark

void Frames(Runtime& runtime, int n) {
    for (int k = 0; k < n; ++k) runtime.Frame(kFrame);
}

// The ship's hit area off: a ring lands several bullets in one step, more
// than a shield could take, and the moment must not end in a defeat.
bool Untouchable() {
    GameObject* ship = GameObject::Find("Player");
    auto* area = ship ? ship->GetComponent<CircleCollider2D>() : nullptr;
    if (!area) return false;
    area->SetEnabled(false);
    return true;
}

// Keeps kCoins coins falling from the boss's height; a coin that has left
// play (taken by the ship or fallen out of sight) is launched again.
class CoinShower {
  public:
    explicit CoinShower(GameObject* prefab) : prefab_(prefab) {}

    void Refill() {
        for (size_t k = 0; k < coins_.size(); ++k) {
            if (coins_[k] && coins_[k]->activeInHierarchy()) continue;
            const float x = -2.8f + 5.6f * static_cast<float>(k) / static_cast<float>(kCoins - 1);
            GameObject* coin = Spawn(prefab_, {x, 2.5f, 0});
            if (!coin) continue;
            if (auto* body = coin->GetComponent<Rigidbody2D>())
                body->velocity = {(k % 2 ? 0.4f : -0.4f), 1.5f};
            coins_[k] = coin;
        }
    }

  private:
    GameObject* prefab_;
    std::array<Ref<GameObject>, kCoins> coins_{};
};

// Loads Level5 in adventure mode, skips to its boss turn and waits for the
// hen to arrive and open fire.
struct BossMoment {
    HeadlessBackend backend{720, 1280, false};
    Runtime runtime{backend, 7};
    Ref<BulletBossControl> guns;
    Ref<Player> ship;

    bool SetUp(benchmark::State& state) {
        Assets::SetRoots({PG_ASSETS_DIR});
        RegisterGameTypes();
        runtime.Boot("Level5");
        // Entered as the before-play panel enters it.
        if (TrackingSceneController::THIS())
            TrackingSceneController::THIS()->gameState = GameState::AdventureScene;
        if (!Untouchable()) return Fail(state, "no ship");
        Frames(runtime, 2);
        GameObject* lm = GameObject::Find("LevelManager");
        auto* manager = lm ? lm->GetComponent<LevelManager>() : nullptr;
        if (!manager) return Fail(state, "Level5 has no LevelManager");
        // Straight to the last turn: the boss turn.
        while (manager->CurrentTurn() < static_cast<int>(manager->Level.size()) - 1)
            manager->NextLevel();
        // The hen flies in (about 3.5 s) and its guns open 4 s after it came.
        Frames(runtime, 60 * 6);
        GameObject* boss = GameObject::FindWithTag("boss");
        if (!boss) return Fail(state, "no boss in play");
        boss->GetComponent<MoveEnemy>()->Heath = kBossHeath;
        if (HealthBar* bar = HealthBar::instance().Get())
            bar->maxHealth = bar->currentHealth = kBossHeath;
        GameObject* gunsObj =
            boss->transform.Find("Guns") ? boss->transform.Find("Guns")->gameObject() : nullptr;
        guns = gunsObj ? gunsObj->GetComponent<BulletBossControl>() : nullptr;
        if (!guns) return Fail(state, "the boss has no phase sequencer");
        if (guns->Level.size() <= static_cast<size_t>(kRingPhase))
            return Fail(state, "the boss has no ring phase");
        ship = Player::instance();
        if (!ship) return Fail(state, "no ship");
        // The ring phase on for good: the change that would follow its
        // volleys is held as if one were under way.
        if (GameObject* on = guns->Level[static_cast<size_t>(guns->level_current)].Get())
            on->SetActive(false);
        guns->level_current = kRingPhase;
        guns->Level[kRingPhase]->SetActive(true);
        guns->count = 1;
        // Gun style 2 at the top level, under the boss.
        ship->ChangeStypeGun(1);
        ship->valuegun = 12;
        if (Transform* root = ship->transform().parent()) root->SetPosition({0.4f, -3.5f, -2});
        return true;
    }

    static bool Fail(benchmark::State& state, const char* why) {
        state.SkipWithError(why);
        return false;
    }
};

void BM_Level5BossRings(benchmark::State& state) {
    BossMoment moment;
    if (!moment.SetUp(state)) return;
    CoinShower coins(moment.ship->CoinPrefab.Get());
    // Warm up: every pool reaches the size this moment needs.
    for (int k = 0; k < 60 * 10; ++k) {
        coins.Refill();
        moment.runtime.Frame(kFrame);
    }
    const int64_t allocsBefore = HeapAllocations();
    for (auto _ : state) {
        coins.Refill();
        moment.runtime.Frame(kFrame);
    }
    const int64_t allocs = HeapAllocations() - allocsBefore;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(moment.runtime.engine().LiveObjectCount());
}
BENCHMARK(BM_Level5BossRings)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Level5 with its spawners copied `k` times (the copies stand beside their
// originals in each turn, so k chickens share every slot of the formation)
// and the formation's fire `k` times as fast.
// Chickens, stones and bosses in play: enemies tagged so and active.
size_t LiveEnemies(const Engine& engine) {
    size_t n = 0;
    for (const auto& o : engine.Objects())
        n += !o->IsTemplate() && o->activeInHierarchy() &&
             (o->CompareTag(Tags::enemy) || o->CompareTag(Tags::boss));
    return n;
}

struct StressedLevel {
    HeadlessBackend backend{720, 1280, false};
    Runtime runtime{backend, 7};

    bool SetUp(benchmark::State& state, int k) {
        Assets::SetRoots({PG_ASSETS_DIR});
        RegisterGameTypes();
        runtime.Boot("Level5");
        if (TrackingSceneController::THIS())
            TrackingSceneController::THIS()->gameState = GameState::AdventureScene;
        GameObject* turns = GameObject::Find("Turns");
        if (!turns) return Fail(state, "Level5 has no turns");
        std::vector<GameObject*> spawners;
        for (GameObject* turn : turns->Children())
            for (GameObject* child : turn->Children())
                if (child->GetComponent<SpawnChicken>()) spawners.push_back(child);
        if (spawners.empty()) return Fail(state, "Level5 has no spawners");
        for (GameObject* spawner : spawners)
            for (int copy = 1; copy < k; ++copy) {
                GameObject* twin =
                    runtime.engine().Instantiate(*spawner, &spawner->Parent()->transform);
                // One spawner per turn tells the sequencer that all is out.
                twin->GetComponent<SpawnChicken>()->lastSpawnChicken = false;
            }
        GameObject* house = GameObject::Find("ChickenHouse");
        auto* fire = house ? house->GetComponent<RandomBulletEnemy>() : nullptr;
        if (!fire) return Fail(state, "Level5 has no formation fire");
        fire->timeSpawnBullet /= static_cast<float>(k);
        return true;
    }

    // Raised again before every frame: no hit ends the run.
    static void Shield() {
        if (Player* p = Player::instance().Get()) p->saveZone = true;
    }

    static bool Fail(benchmark::State& state, const char* why) {
        state.SkipWithError(why);
        return false;
    }
};

void BM_Stress(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    StressedLevel level;
    if (!level.SetUp(state, k)) return;
    auto& physics = level.runtime.engine().Get<PhysicsWorld>();
    Autopilot pilot(level.backend);
    // The first two seconds fill the pools; they are not measured.
    for (int f = 0; f < 120; ++f) {
        level.Shield();
        pilot.Steer(level.runtime.engine(), static_cast<float>(kFrame));
        level.runtime.Frame(kFrame);
    }
    if (!Player::instance()) {
        StressedLevel::Fail(state, "no ship");
        return;
    }
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    int64_t allocs = 0;
    double objects = 0, contacts = 0, chickens = 0;
    for (auto _ : state) {
        level.Shield();
        // Steering is the player's, outside the frame that is timed.
        pilot.Steer(level.runtime.engine(), static_cast<float>(kFrame));
        const int64_t before = HeapAllocations();
        const auto t0 = std::chrono::steady_clock::now();
        level.runtime.Frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += HeapAllocations() - before;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        objects += static_cast<double>(level.runtime.engine().LiveObjectCount());
        contacts += static_cast<double>(physics.ContactCount());
        chickens += static_cast<double>(LiveEnemies(level.runtime.engine()));
    }
    if (ms.empty()) return;
    const double frames = static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["objects"] = objects / frames;
    state.counters["all_objects"] = static_cast<double>(level.runtime.engine().Objects().size());
    state.counters["chickens"] = chickens / frames;
    state.counters["contacts"] = contacts / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    const GameManagerBehavior* gm = GameManagerBehavior::InScene();
    state.counters["turn_reached"] = gm ? gm->Wave() + 1 : 0;
}
// A minute of play after the warm-up: under the autopilot the turns go by,
// as far as turn_reached says (the boss's, the fourth, at k = 4 here; the
// crowd of k = 8 holds it in the second).
BENCHMARK(BM_Stress)->Arg(2)->Arg(4)->Arg(8)->Iterations(60 * 60)->Unit(benchmark::kMillisecond);

// Per-frame times and allocations after a warm-up, reported as the
// budget's counters.
struct FrameLog {
    std::vector<double> ms;
    int64_t allocs = 0;

    void Report(benchmark::State& state) {
        if (ms.empty()) return;
        const double frames = static_cast<double>(ms.size());
        std::sort(ms.begin(), ms.end());
        state.counters["frames"] = frames;
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    }
};

void BM_Level(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string scene = n == 24 ? "Endless" : "Level" + std::to_string(n);
    Assets::SetRoots({PG_ASSETS_DIR});
    RegisterGameTypes();
    for (auto _ : state) {
        HeadlessBackend backend{720, 1280, false};
        HeadlessAudioDevice audio{[&backend] { return backend.Now(); }};
        audio.SetRecording(false);
        backend.SetAudio(&audio);
        auto runtime = std::make_unique<Runtime>(backend, 7);
        runtime->Boot(scene);
        if (TrackingSceneController::THIS())
            TrackingSceneController::THIS()->gameState =
                n == 24 ? GameState::EndlessScene : GameState::AdventureScene;
        Autopilot pilot(backend);
        FrameLog log;
        log.ms.reserve(4 * 60 * 60);
        for (int f = 0; f < 4 * 60 * 60; ++f) {
            pilot.Steer(runtime->engine(), static_cast<float>(kFrame));
            const int64_t before = HeapAllocations();
            const auto t0 = std::chrono::steady_clock::now();
            runtime->Frame(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            if (f >= 120) {
                log.allocs += HeapAllocations() - before;
                log.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
            const GameManagerBehavior* game = GameManagerBehavior::InScene();
            if (!game || game->gameOver) break;
        }
        log.Report(state);
    }
}
BENCHMARK(BM_Level)->DenseRange(1, 24)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
