// Frame cost of the core loop and of the object pool.
#include <benchmark/benchmark.h>

#include "platform/app/Frame.h"
#include "platform/core/Engine.h"
#include "support/AllocCounter.h"

namespace {
using namespace pg;

void StepFrame(Engine& e, double dt) {
    RunFrame(e, dt);
}

class Mover : public Behaviour {
  public:
    // Units per second: Update multiplies it by the frame's delta time.
    float speed = 1;
    void Update() override {
        glm::vec3 p = transform().localPosition;
        p.x += speed * Time::deltaTime();
        // Wraps to the left edge and drops the overshoot. At the fastest speed set here, 6.5, a
        // 1/60 s frame moves about 0.11 units.
        if (p.x > 3.4f) p.x = -3.4f;
        transform().localPosition = p;
    }
};

class Blinker : public Behaviour {
  public:
    // Raised from two places: once per Update and once per pass of Blink.
    int ticks = 0;
    void Update() override { ++ticks; }
    Routine Blink() {
        // Never returns, so the timed frames resume running coroutines and don't start new ones.
        for (;;) {
            co_await WaitForSeconds{0.1f};
            ++ticks;
        }
    }
};

// 300 active objects, each with two behaviours and one running routine.
void BM_Frame300Objects(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < 300; ++i) {
        GameObject* g = e.CreateObject("obj");
        g->AddComponent<Mover>()->speed = 0.5f + static_cast<float>(i % 7);
        auto* b = g->AddComponent<Blinker>();
        b->StartCoroutine(b->Blink());
    }
    // Two seconds of game time, in which each Blink wakes many times, so first-use allocations
    // fall before the count starts.
    for (int i = 0; i < 120; ++i) StepFrame(e, 1.0 / 60);
    const long before = HeapAllocations();
    for (auto _ : state) StepFrame(e, 1.0 / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame300Objects)->Unit(benchmark::kMicrosecond);

// Spawning and recycling 100 bullets of a two-object template from a warm pool.
void BM_PoolSpawnRecycle(benchmark::State& state) {
    Engine e;
    GameObject* proto = e.CreateDormant("Bullet", nullptr, true);
    proto->AddComponent<Mover>();
    e.CreateDormant("Glow", proto, true)->AddComponent<Blinker>();
    std::vector<GameObject*> live(100);
    // The first round spawns all 100 with nothing recycled yet; the second can already draw on
    // what the first returned.
    for (int warm = 0; warm < 2; ++warm) {
        for (auto*& g : live) g = Spawn(proto, {0, 0, 0});
        for (auto* g : live) Recycle(g);
    }
    const long before = HeapAllocations();
    for (auto _ : state) {
        // All 100 are out together before the first goes back. Recycling inside this loop would
        // let one object serve every spawn.
        for (auto*& g : live) g = Spawn(proto, {0, 1, 0});
        for (auto* g : live) Recycle(g);
    }
    state.counters["allocs_per_round"] =
        static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PoolSpawnRecycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
