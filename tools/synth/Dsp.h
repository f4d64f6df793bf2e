#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace pg::synth {

constexpr float kPi = 3.14159265358979f;

// Small, fast and fully reproducible noise source (xorshift64*), seeded per voice.
class Rng {
  public:
    explicit Rng(uint64_t seed);
    uint64_t NextU64();
    // Uniform in [0, 1).
    float NextFloat() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }
    float NextBipolar() { return NextFloat() * 2.0f - 1.0f; }

  private:
    uint64_t state_;
};

// Mixes several values into one well-spread seed.
uint64_t MixSeed(uint64_t a, uint64_t b);

// sin(2*pi*phase) for phase in [0, 1), from a table; much cheaper than std::sin per sample.
float SineTurns(double phase);

// Correction for the discontinuity of a naive saw or pulse (polyBLEP), t and dt in cycles.
inline float PolyBlep(double t, double dt) {
    if (t < dt) {
        double x = t / dt;
        return static_cast<float>(x + x - x * x - 1.0);
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt;
        return static_cast<float>(x * x + x + x + 1.0);
    }
    return 0.0f;
}

// Same for a sudden change of slope (the corners of a triangle), scaled like PolyBlep.
inline float PolyBlamp(double t, double dt) {
    if (t < dt) {
        double x = t / dt - 1.0;
        return static_cast<float>(-x * x * x / 3.0);
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt + 1.0;
        return static_cast<float>(x * x * x / 3.0);
    }
    return 0.0f;
}

// Smooth saturation shaped like tanh (Pade approximant), flat beyond +-3.
inline float SoftClip(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

enum class FilterType { None, Lowpass, Highpass, Bandpass };

// State-variable filter (trapezoidal); stays stable while the cutoff moves.
class Svf {
  public:
    void SetType(FilterType type) { type_ = type; }
    void Set(float cutoffHz, float q, float sampleRate);
    float Process(float x) {
        float v3 = x - ic2_;
        float v1 = a1_ * ic1_ + a2_ * v3;
        float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        switch (type_) {
            case FilterType::Lowpass:
                return v2;
            case FilterType::Highpass:
                return x - k_ * v1 - v2;
            case FilterType::Bandpass:
                return v1;
            case FilterType::None:
                return x;
        }
        return x;
    }

  private:
    FilterType type_ = FilterType::None;
    float k_ = 1.4f;
    float a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// Feedback delay with a damped feedback path. In stereo mode the repeats alternate
// sides (ping-pong). Loops run the whole buffer twice so the repeats of the last bar
// are already sounding when the first bar plays again.
struct EchoSettings {
    float seconds = 0.25f;
    float feedback = 0.35f;
    float mix = 0.3f;
    float damping = 4000.0f;  // lowpass on the repeats, Hz
};

// `send` is mixed into the echo; the wet result is added to `left` (and `right`).
void ApplyEcho(const EchoSettings& settings, float sampleRate, bool loop,
               const std::vector<float>& send, std::vector<float>& left, std::vector<float>* right);

}  // namespace pg::synth
