#include "platform/core/Random.h"

#include <cmath>

namespace pg {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// The streams of the engine on this thread: engines on other threads draw
// from their own. The runtime seeds them as it starts a game.
thread_local RandomStream gameplay(1);
thread_local RandomStream cosmetic(2);
thread_local RandomStream flourish(3);

}  // namespace

// SplitMix is one-to-one and x differs at each step, so the four words differ and cannot all be
// zero, a state NextU64 would never leave.
void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**
uint64_t RandomStream::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int RandomStream::Range(int lo, int hi) {
    if (hi < lo) return lo;
    // Widened first: the full int range has a span of 4294967296.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For span 6, limit is UINT64_MAX - 3, a multiple of 6, and the four draws from there up are
    // thrown away.
    uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float RandomStream::Value() {
    // 24 bits spread over 0..1 with both ends reachable.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float lo, float hi) {
    return lo + (hi - lo) * Value();
}

namespace Random {
RandomStream& Gameplay() {
    return gameplay;
}
RandomStream& Cosmetic() {
    return cosmetic;
}
RandomStream& Flourish() {
    return flourish;
}
void InitState(uint64_t seed) {
    gameplay.Seed(seed);
    cosmetic.Seed(seed ^ 0x5bd1e995u);
    flourish.Seed(seed ^ 0x27d4eb2fu);
}
int Range(int lo, int hi) {
    return gameplay.Range(lo, hi);
}
float Range(float lo, float hi) {
    return gameplay.Range(lo, hi);
}
float value() {
    return gameplay.Value();
}
}  // namespace Random

}  // namespace pg
