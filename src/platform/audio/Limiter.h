#pragma once
// The master's limiter. The mixer adds every voice into 16-bit samples and
// clamps what passes full scale, which is heard as a crack; so the voices
// are mixed with headroom (each at kHeadroom of its volume) and this brings
// the sum back up by 1 / kHeadroom, turning it down at once wherever that
// would pass the ceiling and back up smoothly after, so no sample it writes
// reaches full scale. It works on interleaved stereo in place.
#include <cstddef>
#include <cstdint>

namespace pg {

class Limiter {
  public:
    // The share of its volume each voice is mixed at: 6 dB of headroom.
    static constexpr float kHeadroom = 0.5f;
    // The loudest a written sample may be: 1 dB under full scale.
    static constexpr float kCeiling = 0.891f * 32767.0f;

    explicit Limiter(int sampleRate = 44100, float releaseSeconds = 0.08f);

    void Process(int16_t* stereo, size_t frames);

    // The gain on the last frame written: 1 / kHeadroom when idle.
    float Gain() const { return gain_; }

  private:
    float makeup_ = 1.0f / kHeadroom;
    float gain_ = 1.0f / kHeadroom;
    float release_;  // the share of the way back up each frame takes
};

}  // namespace pg
