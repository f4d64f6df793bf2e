// Particle emission, life and stopping, stepped through the engine's frames.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RecordingDevice.h"
#include "platform/render/TestFrame.h"

namespace pg {
namespace {

// Builds a small scene around one particle system and steps it through frames, so tests can
// compare particle counts, play state and drawn quads with hand-worked values. The object starts
// inactive, and a test sets fields through ps and then calls Wake, which puts out a burst due at
// time 0 before any frame runs. Run then advances the engine in fixed steps, and each frame draws
// into the shared recording device. Times in the tests add up over successive Run calls.
struct Effect {
    Engine engine;
    test::RecordingDevice device;
    ParticleSystem* ps = nullptr;
    Effect() {
        engine.CreateObject("Main Camera")->AddComponent<Camera>();
        GameObject* g = engine.CreateObject("burst");
        g->SetActive(false);  // configured before it wakes, as the loader does
        ps = g->AddComponent<ParticleSystem>();
    }
    void Wake() { ps->gameObject()->SetActive(true); }
    void Run(float seconds, float dt = 0.05f) {
        // The small slack absorbs rounding in the summed t. Run(0.3f) must take six steps of 0.05,
        // and a sum just short of 0.3 would otherwise add a seventh.
        for (float t = 0; t < seconds - 1e-4f; t += dt) test::Frame(engine, &device, {}, dt);
    }
};

TEST(ParticleSystem, BurstLivesItsLifetimeThenTheSystemHasStopped) {
    Effect e;
    e.ps->bursts = {{0, 12}};
    e.ps->startLifetime = {0.4f, 0.6f};
    e.ps->startSpeed = {1, 3};
    e.ps->duration = 0.2f;
    e.Wake();  // plays on awake: the burst is out at once
    EXPECT_TRUE(e.ps->isPlaying());
    EXPECT_EQ(e.ps->particleCount(), 12);
    // 0.3 s is past the 0.2 s duration but short of the shortest lifetime, 0.4 s, so none of the
    // 12 can have died yet.
    e.Run(0.3f);
    EXPECT_FALSE(e.ps->isPlaying());   // one cycle, not looping
    EXPECT_FALSE(e.ps->hasStopped());  // but particles are still alive
    EXPECT_GT(e.ps->particleCount(), 0);
    // Now at 0.75 s, beyond the longest lifetime of 0.6 s.
    e.Run(0.45f);
    EXPECT_TRUE(e.ps->hasStopped());
    EXPECT_EQ(e.ps->particleCount(), 0);
}

TEST(ParticleSystem, StopEndsEmissionButLetsParticlesPlayOut) {
    Effect e;
    e.ps->looping = true;
    e.ps->emissionRate = 40;
    e.ps->startLifetime = {0.5f, 0.5f};
    e.Wake();
    e.Run(1);
    const int running = e.ps->particleCount();
    // The tolerance covers whole frames of emission: 40 a second over 0.05 s is 2 particles a
    // step.
    EXPECT_NEAR(running, 20, 3);  // rate x lifetime
    e.ps->Stop();
    EXPECT_FALSE(e.ps->isPlaying());
    EXPECT_FALSE(e.ps->hasStopped());
    // Half a lifetime after Stop, the older particles are gone and the younger remain; the next
    // run passes the full 0.5 s.
    e.Run(0.25f);
    EXPECT_GT(e.ps->particleCount(), 0);
    EXPECT_LT(e.ps->particleCount(), running);
    e.Run(0.4f);
    EXPECT_TRUE(e.ps->hasStopped());
    e.ps->Play();
    e.Run(0.1f);
    EXPECT_TRUE(e.ps->isPlaying());
    EXPECT_GT(e.ps->particleCount(), 0);
}

TEST(ParticleSystem, LoopingBurstsRepeatEachCycleAndTheCapHolds) {
    Effect e;
    e.ps->looping = true;
    e.ps->duration = 0.5f;
    e.ps->bursts = {{0.2f, 5}, {0, 5}};  // out of order on purpose
    e.ps->startLifetime = {10, 10};
    e.ps->maxParticles = 18;
    e.Wake();
    EXPECT_EQ(e.ps->particleCount(), 5);
    e.Run(0.3f);
    EXPECT_EQ(e.ps->particleCount(), 10);
    e.Run(0.3f);  // into the next cycle: its first burst
    EXPECT_EQ(e.ps->particleCount(), 15);
    // At 1.1 s the bursts due at 0.7 and 1.0 would make 25 particles, since none dies within 10 s;
    // the cap holds them at 18.
    e.Run(0.5f);
    EXPECT_EQ(e.ps->particleCount(), 18);
}

TEST(ParticleSystem, MotionGravityColourAndSizeOverLife) {
    Effect e;
    e.ps->bursts = {{0, 1}};
    e.ps->arc = 0;  // straight up
    e.ps->startSpeed = {2, 2};
    e.ps->gravity = 4;
    e.ps->startLifetime = {1, 1};
    e.ps->startSize = {0.5f, 0.5f};
    e.ps->sizeOverLifetime = {1, 0};
    e.ps->startColor = {1, 1, 1, 1};
    e.ps->endColor = {1, 0, 0, 0};
    e.Wake();
    e.device.Reset();
    e.Run(0.5f);  // ten steps of 0.05
    ASSERT_EQ(e.ps->particleCount(), 1);
    const auto& p = e.ps->state.value.particles[0];
    const float t = p.age, f = p.age / p.life;
    EXPECT_GT(f, 0.4f);
    // Stepwise integration may differ from the exact curve: updating speed before position errs by
    // g t dt / 2, here 4 x 0.5 x 0.05 / 2 = 0.05.
    EXPECT_NEAR(p.position.y, 2 * t - 0.5f * 4 * t * t, 0.06f);  // v t - g t^2 / 2
    EXPECT_NEAR(p.position.x, 0, 1e-4);
    ASSERT_FALSE(e.device.draws.empty());
    const DrawQuad& q = e.device.draws.back().quad;
    EXPECT_NEAR(q.color.g, 1 - f, 1e-3);
    EXPECT_NEAR(q.color.a, 1 - f, 1e-3);
    EXPECT_NEAR(q.size.x, 50 * (1 - f), 0.01f);  // 0.5 units at 100 px per unit, shrinking
    // 640 is half the device's height of 1280, and output y grows downwards, so a rising particle
    // has a smaller y.
    EXPECT_NEAR(q.centre.y, 640 - p.position.y * 100, 0.01f);
}

TEST(ParticleSystem, LeavesTheGameplayRandomStreamAlone) {
    Random::InitState(7);
    const uint64_t before = Random::Gameplay().State();
    Effect e;
    e.ps->bursts = {{0, 30}};
    e.ps->startSpeed = {1, 5};
    e.ps->startLifetime = {0.5f, 1};
    e.ps->shapeRadius = 1;
    e.Wake();
    e.Run(0.5f);
    EXPECT_EQ(Random::Gameplay().State(), before);
}

// A system below an object marked cosmetic draws from the flourish stream
// alone; any other from the cosmetic stream alone.
TEST(ParticleSystem, DrawsFromTheStreamOfWhatItDecorates) {
    for (bool cosmetic : {false, true}) {
        SCOPED_TRACE(cosmetic ? "under a cosmetic object" : "in play");
        Random::InitState(7);
        const uint64_t looks = Random::Cosmetic().State();
        const uint64_t flourish = Random::Flourish().State();
        Effect e;
        GameObject* parent = e.engine.CreateObject("blast");
        parent->cosmetic = cosmetic;
        // The parent must be set before Wake, because the burst draws its random numbers there.
        e.ps->transform().SetParent(&parent->transform);
        e.ps->bursts = {{0, 10}};
        e.ps->startSpeed = {1, 5};
        e.Wake();
        EXPECT_EQ(e.ps->particleCount(), 10);
        // Comparing equality with the flag checks both ways: one stream must stay put and the
        // other must move.
        EXPECT_EQ(Random::Cosmetic().State() == looks, cosmetic);
        EXPECT_EQ(Random::Flourish().State() == flourish, !cosmetic);
    }
}

TEST(ParticleSystem, LocalSimulationFollowsTheObject) {
    Effect e;
    e.ps->worldSpace = false;
    e.ps->bursts = {{0, 1}};
    e.ps->startSpeed = {0, 0};
    e.ps->startLifetime = {5, 5};
    e.Wake();
    // Moved after the particle was born at the old place, so only local simulation can carry it
    // along.
    e.ps->gameObject()->transform.localPosition = {1, 0, 0};
    e.device.Reset();
    e.Run(0.05f);
    ASSERT_EQ(e.device.draws.size(), 1u);
    // Half the 720 px width plus one unit at 100 px: 360 + 100 = 460.
    EXPECT_NEAR(e.device.draws[0].quad.centre.x, 460, 0.5f);
}

}  // namespace
}  // namespace pg
