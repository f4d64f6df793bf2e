/*
 * Building blocks for making sound in code: a seeded random generator, a table-driven sine, filter
 * coefficients and a feedback echo. They are independent of one another, except that Rng scrambles
 * its seed through MixSeed.
 */
#include "synth/Dsp.h"

#include <algorithm>
#include <array>

namespace pg::synth {

// Setting the lowest bit keeps the state from being 0, from which the shifts and xors in NextU64
// could never leave.
Rng::Rng(uint64_t seed) : state_(MixSeed(seed, 0x9E3779B97F4A7C15ull) | 1u) {}

uint64_t Rng::NextU64() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

uint64_t MixSeed(uint64_t a, uint64_t b) {
    // splitmix64 finaliser over the combination
    uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {
constexpr int kSineSize = 4096;

// The extra entry at 4096 lets SineTurns read index + 1 at the last step, 4095, without wrapping.
const std::array<float, kSineSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) {
            t[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSineSize));
        }
        return t;
    }();
    return table;
}
}  // namespace

// `phase` is in turns, so 0.25 gives position 1024 and the value 1. The mask drops whole turns:
// 1.25 gives 5120, which becomes 1024 again. The position has to fit an int, which limits the
// phase to less than 524288 turns either way.
float SineTurns(double phase) {
    const auto& table = SineTable();
    double pos = phase * kSineSize;
    int index = static_cast<int>(pos);
    float frac = static_cast<float>(pos - index);
    index &= kSineSize - 1;
    return table[index] + (table[index + 1] - table[index]) * frac;
}

void Svf::Set(float cutoffHz, float q, float sampleRate) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 0.45 of it: 21600 Hz at 48000.
    float nyquistSafe = std::clamp(cutoffHz, 10.0f, sampleRate * 0.45f);
    float g = std::tan(kPi * nyquistSafe / sampleRate);
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void ApplyEcho(const EchoSettings& settings, float sampleRate, bool loop,
               const std::vector<float>& send, std::vector<float>& left,
               std::vector<float>* right) {
    // At least one sample, as a line of length 0 would have no slot to read. Half a second at
    // 48000 gives 24000.
    size_t delay = std::max<size_t>(1, static_cast<size_t>(settings.seconds * sampleRate));
    std::vector<float> lineL(delay, 0.0f);
    std::vector<float> lineR(right ? delay : 0, 0.0f);
    float damp = 1.0f - std::exp(-2.0f * kPi * settings.damping / sampleRate);
    float lowL = 0.0f, lowR = 0.0f;
    size_t pos = 0;
    size_t n = send.size();
    // A loop is run twice and only the second pass is heard. The first fills the delay lines, so
    // echoes from the end of the sound carry over into its start.
    int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        bool write = pass == passes - 1;
        for (size_t i = 0; i < n; ++i) {
            // Reading the slot before it is overwritten gives the sample from exactly `delay`
            // steps ago. The mix takes this unfiltered value; the low-pass acts only on what is
            // fed back, so each further repeat is duller. Feedback has to stay below 1 for the
            // repeats to die away.
            float outL = lineL[pos];
            lowL += damp * (outL - lowL);
            if (right) {
                float outR = lineR[pos];
                lowR += damp * (outR - lowR);
                // Input enters on the left, each repeat crosses to the other side.
                lineL[pos] = send[i] + settings.feedback * lowR;
                lineR[pos] = settings.feedback * lowL + send[i] * 0.25f;
                if (write) {
                    left[i] += settings.mix * outL;
                    (*right)[i] += settings.mix * outR;
                }
            } else {
                lineL[pos] = send[i] + settings.feedback * lowL;
                if (write) left[i] += settings.mix * outL;
            }
            if (++pos == delay) pos = 0;
        }
    }
}

}  // namespace pg::synth
