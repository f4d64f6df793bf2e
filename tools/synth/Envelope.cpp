/*
 * Prepares the envelope's segments, fixing sample counts and curve ratios up front so that Next
 * only has to step them sample by sample.
 */
#include "synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace pg::synth {

namespace {
// Steepness of the decay and release curves; matches kCurveFloor = e^-kCurve.
constexpr double kCurve = 5.0;
}  // namespace

Envelope::Envelope(const Adsr& adsr, float sampleRate) : adsr_(adsr), sampleRate_(sampleRate) {
    adsr_.sustain = std::clamp(adsr_.sustain, 0.0f, 1.0f);
    int attackSamples = static_cast<int>(adsr_.attack * sampleRate_);
    // An attack under one sample would divide by zero below, so the level jumps to full and decay
    // begins.
    if (attackSamples <= 0) {
        level_ = 1.0f;
        StartCurve(1.0f, adsr_.sustain, adsr_.decay, Stage::Decay);
    } else {
        attackStep_ = 1.0f / static_cast<float>(attackSamples);
        remaining_ = attackSamples;
    }
}

void Envelope::StartCurve(float from, float to, float seconds, Stage stage) {
    from_ = from;
    to_ = to;
    remaining_ = static_cast<int>(seconds * sampleRate_);
    if (remaining_ <= 0) {
        level_ = to;
        stage_ = stage == Stage::Decay ? Stage::Sustain : Stage::Done;
        return;
    }
    u_ = 1.0;
    // After remaining_ steps u_ has shrunk from 1 to e^-5, the floor Next subtracts: 0.1 s at 1000
    // Hz gives 100 steps of e^-0.05.
    ratio_ = std::exp(-kCurve / remaining_);
    stage_ = stage;
}

void Envelope::Release() {
    if (stage_ == Stage::Release || stage_ == Stage::Done) return;
    StartCurve(level_, 0.0f, adsr_.release, Stage::Release);
}

}  // namespace pg::synth
