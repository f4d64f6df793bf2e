#pragma once

#include <cstdint>
#include <vector>

#include "synth/Recipe.h"

namespace pg::synth {

struct Audio {
    int sampleRate = 44100;
    int channels = 1;
    // One vector per channel, equal lengths.
    std::vector<std::vector<float>> samples;
    size_t Frames() const { return samples.empty() ? 0 : samples[0].size(); }
};

// Renders one note of a patch (mono) into `out`, which is resized to the note's full
// length including its release.
void RenderNote(const Patch& patch, double frequency, double gate, float sampleRate, uint64_t seed,
                std::vector<float>& out);

Audio RenderClip(const Clip& clip);

}  // namespace pg::synth
