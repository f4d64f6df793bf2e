#pragma once

#include <algorithm>

namespace pg::synth {

// Times in seconds, sustain as a level 0..1.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.8f;
    float release = 0.1f;
};

// Linear attack, exponential-shaped decay and release that land exactly on
// their targets, so a voice ends at true zero and can be cut there without a click.
class Envelope {
  public:
    // Where the exponential segments meet their target: e^-5.
    static constexpr double kCurveFloor = 0.006737946999085467;

    Envelope(const Adsr& adsr, float sampleRate);

    // Inline: called once per sample per layer.
    float Next();
    // Starts the release from the current level; later calls are ignored.
    void Release();
    bool Done() const { return stage_ == Stage::Done; }
    float Level() const { return level_; }

  private:
    enum class Stage { Attack, Decay, Sustain, Release, Done };

    void StartCurve(float from, float to, float seconds, Stage stage);

    Adsr adsr_;
    float sampleRate_;
    Stage stage_ = Stage::Attack;
    float level_ = 0.0f;
    float attackStep_ = 0.0f;
    // Exponential segment: level = to + (from - to) * (u - floor) / (1 - floor), u *= ratio.
    float from_ = 0.0f;
    float to_ = 0.0f;
    double u_ = 1.0;
    double ratio_ = 1.0;
    int remaining_ = 0;
};

inline float Envelope::Next() {
    switch (stage_) {
        case Stage::Attack:
            level_ = std::min(1.0f, level_ + attackStep_);
            if (--remaining_ <= 0) {
                level_ = 1.0f;
                StartCurve(1.0f, adsr_.sustain, adsr_.decay, Stage::Decay);
            }
            return level_;
        case Stage::Decay:
        case Stage::Release:
            u_ *= ratio_;
            level_ =
                to_ + (from_ - to_) * static_cast<float>((u_ - kCurveFloor) / (1.0 - kCurveFloor));
            if (--remaining_ <= 0) {
                level_ = to_;
                stage_ = stage_ == Stage::Decay ? Stage::Sustain : Stage::Done;
            }
            return level_;
        case Stage::Sustain:
            return level_;
        case Stage::Done:
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace pg::synth
