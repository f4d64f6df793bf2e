#pragma once

#include <cstdint>
#include <vector>

#include "synth/Render.h"

namespace pg::synth {

// 16-bit PCM RIFF/WAVE, channels interleaved; samples beyond +-1 are clamped.
std::vector<uint8_t> EncodeWav(const Audio& audio);

}  // namespace pg::synth
