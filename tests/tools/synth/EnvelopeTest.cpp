/*
 * Checks the envelope's level sample by sample. Each test builds an Envelope from stage times and
 * a sample rate, pulls levels with Next or Step, and calls Release to start the fall to zero,
 * after which Done reports the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "synth/Envelope.h"

namespace pg::synth {
namespace {

// At 1000 samples per second the stage lengths below are 10, 20 and 30 samples.
constexpr float kRate = 1000.0f;
const Adsr kShape{0.010f, 0.020f, 0.5f, 0.030f};

std::vector<float> Step(Envelope& env, int samples) {
    std::vector<float> out;
    for (int i = 0; i < samples; ++i) out.push_back(env.Next());
    return out;
}

TEST(Envelope, FollowsAttackDecaySustainRelease) {
    Envelope env(kShape, kRate);
    auto attack = Step(env, 10);
    // The first sample is already one step up, 0.1, and the tenth reaches 1.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(attack[i], (i + 1) / 10.0f, 1e-5f) << i;

    auto decay = Step(env, 20);
    for (int i = 1; i < 20; ++i) EXPECT_LT(decay[i], decay[i - 1]) << i;
    EXPECT_FLOAT_EQ(decay.back(), 0.5f);
    // Exponential-shaped: most of the fall happens early.
    EXPECT_LT(decay[9], 0.6f);

    for (float v : Step(env, 100)) EXPECT_FLOAT_EQ(v, 0.5f);

    env.Release();
    auto release = Step(env, 30);
    EXPECT_LT(release[0], 0.5f);
    EXPECT_GT(release[0], 0.4f);
    for (int i = 1; i < 30; ++i) EXPECT_LT(release[i], release[i - 1]) << i;
    EXPECT_FLOAT_EQ(release.back(), 0.0f);
    EXPECT_TRUE(env.Done());
    EXPECT_FLOAT_EQ(env.Next(), 0.0f);
}

TEST(Envelope, EarlyReleaseFallsFromCurrentLevelWithoutJump) {
    Envelope env(kShape, kRate);
    // Four of the ten attack samples bring the level to 0.4, so the first released sample must lie
    // between 0.28 and 0.4.
    Step(env, 4);
    float before = env.Level();
    env.Release();
    float after = env.Next();
    EXPECT_LT(after, before);
    EXPECT_GT(after, before * 0.7f);
    // With the Next above, this makes the 30 samples of the release stage.
    Step(env, 29);
    EXPECT_TRUE(env.Done());
}

TEST(Envelope, ZeroTimesGiveInstantStages) {
    Envelope env(Adsr{0.0f, 0.0f, 0.25f, 0.0f}, kRate);
    EXPECT_FLOAT_EQ(env.Next(), 0.25f);
    env.Release();
    // A zero release is over at once, before another sample is pulled.
    EXPECT_TRUE(env.Done());
    EXPECT_FLOAT_EQ(env.Next(), 0.0f);
}

}  // namespace
}  // namespace pg::synth
