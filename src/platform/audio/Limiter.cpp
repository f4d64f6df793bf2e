#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace pg {

Limiter::Limiter(int sampleRate, float releaseSeconds)
    : release_(1.0f -
               std::exp(-1.0f / (std::max(1, sampleRate) * std::max(0.001f, releaseSeconds)))) {}

void Limiter::Process(int16_t* stereo, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        const float l = stereo[2 * i], r = stereo[2 * i + 1];
        const float peak = std::max(std::abs(l), std::abs(r));
        // The most this frame may be raised by and stay under the ceiling.
        const float allowed = peak > 0 ? std::min(makeup_, kCeiling / peak) : makeup_;
        // Down at once, so nothing passes; up again gently, so no pumping.
        gain_ = allowed < gain_ ? allowed : gain_ + (allowed - gain_) * release_;
        gain_ = std::min(gain_, allowed);
        stereo[2 * i] = static_cast<int16_t>(std::lround(l * gain_));
        stereo[2 * i + 1] = static_cast<int16_t>(std::lround(r * gain_));
    }
}

}  // namespace pg
