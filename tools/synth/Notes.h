#pragma once

#include <optional>
#include <string_view>

namespace pg::synth {

// Note names like "A4", "C#5", "Bb3" (octave -1..9, C4 = MIDI 60) to MIDI numbers.
std::optional<int> NoteNumber(std::string_view name);

// Equal temperament with A4 = 440 Hz.
double MidiToFrequency(double midi);

std::optional<double> NoteFrequency(std::string_view name);

}  // namespace pg::synth
