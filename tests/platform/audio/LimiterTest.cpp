// The master's limiter: what the voices' headroom took away it gives back
// where there is room, and no sample it writes reaches full scale however
// loud the sum (the mixer has already clamped that at full scale).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/Limiter.h"

namespace pg {
namespace {

std::vector<int16_t> Tone(size_t frames, float amplitude, float hz = 440) {
    std::vector<int16_t> out(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        const float v = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / 44100.0f);
        const auto s = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
        out[2 * i] = s;
        out[2 * i + 1] = static_cast<int16_t>(-s / 2);
    }
    return out;
}

int Peak(const std::vector<int16_t>& v) {
    int p = 0;
    for (int16_t s : v) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

TEST(Limiter, AQuietSumComesBackAtItsOwnLevel) {
    Limiter limiter;
    std::vector<int16_t> in = Tone(4410, 8000), out = in;
    limiter.Process(out.data(), out.size() / 2);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(out[i], in[i] / Limiter::kHeadroom, 1.0) << i;
    EXPECT_FLOAT_EQ(limiter.Gain(), 1 / Limiter::kHeadroom);
}

TEST(Limiter, NoSampleItWritesReachesFullScale) {
    struct Case {
        const char* name;
        float amplitude;  // of the mixed sum, before the mixer's clamp
    };
    for (const Case c :
         {Case{"just over", 17000}, Case{"loud", 30000}, Case{"clamped by the mixer", 90000}}) {
        SCOPED_TRACE(c.name);
        Limiter limiter;
        std::vector<int16_t> v = Tone(44100, c.amplitude);
        limiter.Process(v.data(), v.size() / 2);
        EXPECT_LE(Peak(v), static_cast<int>(Limiter::kCeiling) + 1);
        EXPECT_LT(Peak(v), 32767);
    }
}

TEST(Limiter, ItComesBackUpAfterABurst) {
    Limiter limiter;
    std::vector<int16_t> burst = Tone(2205, 32767), after = Tone(44100, 4000);
    limiter.Process(burst.data(), burst.size() / 2);
    EXPECT_LT(limiter.Gain(), 1.2f) << "turned down for the burst";
    limiter.Process(after.data(), after.size() / 2);
    EXPECT_NEAR(limiter.Gain(), 1 / Limiter::kHeadroom, 0.01) << "and back up within a second";
}

}  // namespace
}  // namespace pg
