/*
 * Parses note names strictly, giving nullopt for anything malformed or outside MIDI 0 to 127, and
 * converts MIDI numbers to hertz.
 */
#include "synth/Notes.h"

#include <cmath>

namespace pg::synth {

std::optional<int> NoteNumber(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        --semitone;
        ++pos;
    }
    bool negative = false;
    if (pos < name.size() && name[pos] == '-') {
        negative = true;
        ++pos;
    }
    // Exactly one octave digit: "C10" or "C" alone are typos, not notes.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') return std::nullopt;
    int octave = name[pos] - '0';
    if (negative) {
        if (octave != 1) return std::nullopt;
        octave = -1;
    }
    // "Bb3" is (3 + 1) * 12 + 10 = 58. Accidentals may cross the octave, so "B#4" gives 72, the
    // same as C5, while "Cb-1" gives -1 and is refused below.
    int midi = (octave + 1) * 12 + semitone;
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

double MidiToFrequency(double midi) {
    // Twelve semitones double the frequency: 81 gives 440 * 2 = 880 Hz. Fractions of a semitone
    // work too.
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

std::optional<double> NoteFrequency(std::string_view name) {
    auto midi = NoteNumber(name);
    if (!midi) return std::nullopt;
    return MidiToFrequency(*midi);
}

}  // namespace pg::synth
