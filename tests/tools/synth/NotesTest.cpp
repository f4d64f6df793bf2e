/*
 * Checks how note names turn into MIDI note numbers and frequencies, and which names are refused.
 */
#include <gtest/gtest.h>

#include "synth/Notes.h"

namespace pg::synth {
namespace {

TEST(Notes, NamesMapToEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        double hz;
    };
    // Accidentals may cross an octave: B#3 sounds as C4 and Cb4 as B3. C-1 and G9 are notes 0 and
    // 127.
    const Case cases[] = {
        {"A4", 440.0},     {"C4", 261.6256},  {"A0", 27.5},      {"C8", 4186.009},
        {"C#5", 554.3653}, {"Db5", 554.3653}, {"Bb3", 233.0819}, {"E2", 82.40689},
        {"B#3", 261.6256}, {"Cb4", 246.9417}, {"C-1", 8.175799}, {"G9", 12543.85},
    };
    for (const auto& c : cases) {
        auto f = NoteFrequency(c.name);
        ASSERT_TRUE(f.has_value()) << c.name;
        EXPECT_NEAR(*f, c.hz, c.hz * 1e-6) << c.name;
    }
    EXPECT_EQ(NoteNumber("C4"), 60);
    EXPECT_EQ(NoteNumber("A4"), 69);
}

TEST(Notes, RejectsMalformedNames) {
    // G#9 would be 128 and C-2 would be -12, both just outside the range.
    for (const char* bad : {"", "H4", "C", "C10", "A#", "4A", "Cx4", "G#9", "C-2", "c4 ", "A4b"}) {
        EXPECT_FALSE(NoteNumber(bad).has_value()) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace pg::synth
