#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "synth/Recipe.h"
#include "synth/Render.h"
#include "synth/Wav.h"

namespace pg::synth {
namespace {

// Noise, scatter and FM together: everything that could pick up hidden state.
std::string NoisyEffect(int seed) {
    return R"({"type": "effect", "seed": )" + std::to_string(seed) + R"(,
        "patches": {
            "hiss": {"layers": [{"wave": "noise", "filter": {"type": "bandpass", "cutoff": 2000}}]},
            "bell": {"oneShot": true, "layers": [{"wave": "sine", "fm": {"ratio": 3.5, "index": 2},
                     "env": {"decay": 0.2, "sustain": 0}}]}
        },
        "events": [
            {"patch": "hiss", "dur": 0.2},
            {"patch": "bell", "scatter": {"count": 6, "span": 0.3, "notes": "C6 E6 G6"}}
        ],
        "echo": {"time": 0.05}})";
}

std::vector<uint8_t> Render(const std::string& text) {
    return EncodeWav(RenderClip(ParseClip(text, "test.json", "test", {})));
}

TEST(Render, SameRecipeGivesSameBytesAndTheSeedMatters) {
    auto first = Render(NoisyEffect(4));
    EXPECT_EQ(first, Render(NoisyEffect(4)));
    EXPECT_NE(first, Render(NoisyEffect(5)));
}

float RmsOf(const std::vector<float>& x, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(x[i]) * x[i];
    return static_cast<float>(std::sqrt(sum / count));
}

float LargestStep(const std::vector<float>& x) {
    float largest = 0.0f;
    for (size_t i = 1; i < x.size(); ++i) largest = std::max(largest, std::abs(x[i] - x[i - 1]));
    return largest;
}

// Played as a loop, the last sample is followed by the first: the jump there must look
// like any other step, and the level must carry on across it.
void ExpectSeamless(const Audio& audio) {
    const size_t n = audio.Frames();
    const size_t window = static_cast<size_t>(audio.sampleRate / 100);
    ASSERT_GT(n, 2 * window);
    for (const auto& ch : audio.samples) {
        EXPECT_LE(std::abs(ch.front() - ch.back()), 1.5f * LargestStep(ch));
        float end = RmsOf(ch, n - window, window);
        float start = RmsOf(ch, 0, window);
        EXPECT_GT(start, 0.4f * end);
        EXPECT_LT(start, 2.5f * end);
    }
}

TEST(Render, MusicTailsWrapIntoTheStart) {
    // A held chord across the last beat, with a long release: its tail must reappear at
    // the beginning, or the loop would cut it and click.
    const std::string text = R"({"type": "music", "tempo": 120,
        "instruments": {"pad": {"gate": 1.0, "layers": [
            {"wave": "saw", "filter": {"type": "lowpass", "cutoff": 800},
             "env": {"attack": 0.05, "decay": 0.1, "sustain": 0.8, "release": 0.4}}]}},
        "patterns": {"A": {"pad": ". . . . . . . . . . . . C3+G3*4"}},
        "song": ["A", "A"]})";
    Audio audio = RenderClip(ParseClip(text, "loop.json", "loop", {}));
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.Frames(), 44100u * 4);
    ExpectSeamless(audio);
}

TEST(Render, LoopedEffectIsExactRepetitionsOfItsPeriod) {
    const std::string text = R"({"type": "effect",
        "patches": {"pew": {"oneShot": true, "layers": [
            {"wave": "square", "sweep": {"from": 12, "to": 0, "time": 0.05},
             "env": {"attack": 0.001, "decay": 0.15, "sustain": 0, "release": 0.02}}]}},
        "events": [{"patch": "pew", "note": "A5"}],
        "loop": {"period": 0.1, "count": 4}})";
    Audio audio = RenderClip(ParseClip(text, "gun.json", "gun", {}));
    ASSERT_EQ(audio.Frames(), 17640u);
    const auto& x = audio.samples[0];
    const size_t period = 4410;
    // The 0.17 s shot overlaps the next one; the first period must hold the tail of the
    // last shot just like every other period holds its predecessor's, so the seam is
    // indistinguishable from any shot boundary inside the clip.
    float worst = 0.0f;
    for (size_t i = 0; i + period < x.size(); ++i)
        worst = std::max(worst, std::abs(x[i] - x[i + period]));
    EXPECT_LT(worst, 1e-4f);
}

TEST(Render, EffectsArePeakNormalisedAndEndInSilence) {
    Audio fx = RenderClip(ParseClip(NoisyEffect(1), "fx.json", "fx", {}));
    float peak = 0.0f;
    for (float v : fx.samples[0]) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(20.0f * std::log10(peak), -3.0f, 0.01f);
    // Ends in silence instead of being cut off.
    EXPECT_LT(std::abs(fx.samples[0].back()), 1e-3f);
}

}  // namespace
}  // namespace pg::synth
