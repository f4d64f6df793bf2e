// Trigger detection in a crowded level: 600 circle triggers wandering the
// playfield, timed one physics step at a time, with the step's heap
// allocations counted (the budget is 0.2 ms and no allocation per step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocCounter.h"

namespace {

using namespace pg;

constexpr int kCount = 600;
constexpr float kHalfWidth = 3.4f, kHalfHeight = 6.4f;

// Gives the contacts somewhere to go, so the dispatch is part of the step.
class EnterCounter : public Behaviour {
  public:
    uint64_t* count = nullptr;
    void OnTriggerEnter2D(Collider2D*) override { ++*count; }
};

struct Crowd {
    Engine engine;
    std::vector<Transform*> moving;
    std::mt19937 rng{20240611};
    uint64_t enters = 0;

    // Every third one a turned box when mixed, otherwise all circles.
    explicit Crowd(bool mixed) {
        std::uniform_real_distribution<float> x(-kHalfWidth, kHalfWidth),
            y(-kHalfHeight, kHalfHeight);
        std::uniform_real_distribution<float> radius(0.1f, 0.3f), turn(0, 360);
        for (int i = 0; i < kCount; ++i) {
            GameObject* g = engine.CreateObject("wanderer");
            g->transform.localPosition = {x(rng), y(rng), 0};
            if (mixed && i % 3 == 0) {
                g->AddComponent<BoxCollider2D>()->size = {radius(rng) * 2, radius(rng)};
                g->transform.localEulerAngles.z = turn(rng);
            } else {
                g->AddComponent<CircleCollider2D>()->radius = radius(rng);
            }
            g->AddComponent<EnterCounter>()->count = &enters;
            moving.push_back(&g->transform);
        }
        // Starts them, so they take part in contacts.
        engine.BeginFrame(engine.time.fixedDeltaTime);
        engine.RunStarts();
    }

    // A random step for each, kept inside the playfield.
    void Wander() {
        std::uniform_real_distribution<float> step(-0.08f, 0.08f);
        for (Transform* t : moving) {
            glm::vec3& p = t->localPosition;
            p.x += step(rng);
            p.y += step(rng);
            if (p.x < -kHalfWidth || p.x > kHalfWidth)
                p.x = std::clamp(p.x, -kHalfWidth, kHalfWidth);
            if (p.y < -kHalfHeight || p.y > kHalfHeight)
                p.y = std::clamp(p.y, -kHalfHeight, kHalfHeight);
        }
    }
};

void RunSteps(benchmark::State& state, Crowd& crowd) {
    PhysicsWorld& world = crowd.engine.Get<PhysicsWorld>();
    for (int i = 0; i < 100; ++i) {  // warm: scratch buffers reach their size
        crowd.Wander();
        world.Step();
    }
    uint64_t allocs = 0, contacts = 0;
    std::vector<std::pair<Collider2D*, Collider2D*>> pairs;
    pairs.reserve(8192);
    crowd.enters = 0;
    for (auto _ : state) {
        crowd.Wander();
        const int64_t before = pg::HeapAllocations();
        const auto t0 = std::chrono::steady_clock::now();
        world.Step();
        const auto t1 = std::chrono::steady_clock::now();
        allocs += static_cast<uint64_t>(pg::HeapAllocations() - before);
        world.GetContacts(pairs);
        contacts += pairs.size();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs/step"] = static_cast<double>(allocs) / steps;
    state.counters["contacts"] = static_cast<double>(contacts) / steps;
    state.counters["enters/step"] = static_cast<double>(crowd.enters) / steps;
}

// Argument: grid cell size in centimetres, 0 for the world's default.
void BM_Step600Circles(benchmark::State& state) {
    Crowd crowd(false);
    if (state.range(0) > 0) {
        crowd.engine.Get<PhysicsWorld>().SetGrid({-4.4f, -8.8f}, {4.4f, 8.8f},
                                                 static_cast<float>(state.range(0)) / 100);
    }
    RunSteps(state, crowd);
}
BENCHMARK(BM_Step600Circles)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Arg(0)
    ->Arg(50)
    ->Arg(80)
    ->Arg(120)
    ->Arg(200);

void BM_Step600Mixed(benchmark::State& state) {
    Crowd crowd(true);
    RunSteps(state, crowd);
}
BENCHMARK(BM_Step600Mixed)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
