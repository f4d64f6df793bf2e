#pragma once
// Seedable random numbers. The engine keeps two streams: gameplay (every rule
// of play) and cosmetic (particles, shakes), so effects never change a level.
#include <cstdint>

namespace pg {

class RandomStream {
  public:
    explicit RandomStream(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Both ends included.
    int Range(int minInclusive, int maxInclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value();  // 0..1, both ends included
    uint64_t State() const { return s_[0] ^ s_[1] ^ s_[2] ^ s_[3]; }

  private:
    uint64_t s_[4]{};
};

// The streams below are the calling thread's, so the engines of two threads
// draw independently.
namespace Random {
RandomStream& Gameplay();
RandomStream& Cosmetic();
// The cosmetic stream of objects marked cosmetic (GameObject::cosmetic).
// Recorded runs hold the state of the two streams above; effects that only
// decorate draw from this one, so adding or retuning them leaves those
// states, and every recording, as they were.
RandomStream& Flourish();
void InitState(uint64_t seed);  // seeds every stream
int Range(int minInclusive, int maxInclusive);
float Range(float minInclusive, float maxInclusive);
float value();
}  // namespace Random

}  // namespace pg
