/*
 * Checks how recipe text becomes a Clip, and the exact wording of the errors when it cannot.
 * Effect and Music wrap a small fragment in an otherwise valid recipe, so a case contains just the
 * fault it is about. Failures arrive as a DataError carrying the file, a pointer to the field and
 * the full message; successful parses are checked through the timed events, where steps of the
 * notation have become seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "synth/Recipe.h"

namespace pg::synth {
namespace {

const char* kFile = "audio/sfx/Test.json";

// Builds one patch `p` with a single layer and a single event, which is why the pointers in the
// cases start with /patches/p/layers/0 or /events/0.
std::string Effect(const std::string& layer, const std::string& event = R"({"patch": "p"})") {
    return R"({"type": "effect", "patches": {"p": {"layers": [)" + layer + R"(]}}, "events": [)" +
           event + "]}";
}

// `lead` and `song` are inserted as raw JSON, so a string lane must bring its own quotes; a lane
// may also be an array of strings.
std::string Music(const std::string& lead, const std::string& song = R"(["A"])") {
    return R"({"type": "music", "tempo": 120,
               "instruments": {"lead": {"layers": [{"wave": "square"}]}},
               "patterns": {"A": {"lead": )" +
           lead + R"(}}, "song": )" + song + "}";
}

TEST(Recipe, ErrorsNameTheFileAndTheField) {
    struct Case {
        std::string text;
        std::string pointer;
        std::string reason;
    };
    // An empty pointer means the fault is in the root object. Tokens are counted from 1 within one
    // string and bar lines count too: in `C4*16 | C4*15 |` the second bar line is token 4, and it
    // closes a bar of 15 steps. For a lane given as an array, the pointer adds the index of the
    // string, so Q4 is token 3 of /patterns/A/lead/1.
    const Case cases[] = {
        {Effect(R"({"wave": "sine", "gian": 1})"), "/patches/p/layers/0/gian",
         "unknown key 'gian'"},
        {Effect(R"({"wave": "sine"})", R"({"patch": "p", "dur": "long"})"), "/events/0/dur",
         "expected a number from 0.001 to 60"},
        {Effect(R"({"wave": "sine", "env": {"sustain": 2}})"), "/patches/p/layers/0/env/sustain",
         "expected a number from 0 to 1"},
        {Effect(R"({"wave": "sawtooth"})"), "/patches/p/layers/0/wave",
         "expected one of sine, square, saw, triangle, noise"},
        {Effect(R"({"wave": "saw", "pulseWidth": 0.3})"), "/patches/p/layers/0/pulseWidth",
         "unknown key 'pulseWidth'"},
        {Effect(R"({"wave": "sine"})", R"({"patch": "q"})"), "/events/0/patch",
         "no patch named \"q\""},
        {Effect(R"({"wave": "sine"})", R"({"patch": "p", "note": "H4"})"), "/events/0/note",
         "\"H4\" is not a note name (like C4, F#3, Bb5)"},
        {Effect(R"({"wave": "sine"})", R"({"patch": "p", "repeat": {"count": 1e9}})"),
         "/events/0/repeat/count", "expected an integer from 1 to 1000"},
        {Effect(R"({"wave": "sine"})",
                R"({"patch": "p", "scatter": {"count": 2.5, "notes": "C4"}})"),
         "/events/0/scatter/count", "expected an integer from 1 to 500"},
        {R"({"type": "effect", "seed": -1, "events": []})", "/seed",
         "expected an integer from 0 to 2147483647"},
        {R"({"type": "effect"})", "", "missing key 'events'"},
        {R"({"type": "sound"})", "/type", "expected one of effect, music"},
        {"[]", "", "expected an object"},
        {Music(R"(["C4 D4 E4 F4", "G4 A4 Q4 C5"])"), "/patterns/A/lead/1",
         "token 3 \"Q4\": not a note name, x, '.', '-' or '|'"},
        {Music(R"("C4*16 | C4*15 |")"), "/patterns/A/lead",
         "token 4 \"|\": bar has 15 steps, expected 16"},
        {Music(R"("- C4")"), "/patterns/A/lead", "token 1 \"-\": a hold needs a note before it"},
        {Music(R"("C4*4")", R"(["A", "A+B"])"), "/song/1", "no pattern named \"B\""},
    };
    for (const auto& c : cases) {
        try {
            ParseClip(c.text, kFile, "Test", {});
            // Without this, a recipe that is wrongly accepted would pass unnoticed, as the checks
            // sit in the catch block.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), kFile);
            EXPECT_EQ(e.where(), c.pointer) << e.what();
            // The pointer and its colon are left out when the fault is in the root, giving `file:
            // reason`.
            EXPECT_EQ(e.what(), std::string(kFile) + ": " +
                                    (c.pointer.empty() ? "" : c.pointer + ": ") + c.reason);
        }
    }
}

TEST(Recipe, TheTypeIsReadBeforeAnythingElse) {
    EXPECT_EQ(RecipeType(R"({"type": "patches", "patches": {}})", kFile), "patches");
    try {
        RecipeType(R"({"kind": "music"})", kFile);
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "audio/sfx/Test.json: missing key 'type'");
    }
    try {
        PatchLibrary library;
        // An empty list of layers is well-formed JSON but still refused, with the pointer on the
        // list itself.
        ParsePatchLibrary(R"({"type": "patches", "patches": {"p": {"layers": []}}})", kFile,
                          library);
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(),
                     "audio/sfx/Test.json: /patches/p/layers: a patch needs at least one layer");
    }
}

TEST(Recipe, SyntaxErrorsGiveLineAndCommentsAreAllowed) {
    try {
        ParseClip("{\n  \"type\": \"effect\",\n  oops\n}", kFile, "Test", {});
        ADD_FAILURE() << "accepted broken JSON";
    } catch (const DataError& e) {
        // `oops` follows two spaces on the third line; both line and column count from 1.
        EXPECT_EQ(e.where(), "line 3, column 3") << e.what();
    }
    Clip clip =
        ParseClip("// a comment\n" + Effect(R"({"wave": "sine"} /* inline */)"), kFile, "Test", {});
    EXPECT_EQ(clip.events.size(), 1u);
}

TEST(Recipe, NotationBecomesTimedNotes) {
    // 120 bpm, four steps a beat: one step is 0.125 s.
    Clip clip = ParseClip(Music(R"("C4 - . E4+G4*2 ^A4 x")"), kFile, "Test", {});
    // The lane takes seven steps: C4 on step 0, its hold on 1, a rest on 2, the chord on 3 and 4,
    // A4 on 5 and x on 6. A chord yields one event per note, so five events come out, with E4 and
    // G4 sharing a start of 0.375 s.
    ASSERT_EQ(clip.events.size(), 5u);
    EXPECT_DOUBLE_EQ(clip.events[0].time, 0.0);
    EXPECT_NEAR(clip.events[0].gate, 2 * 0.125 * 0.9, 1e-6);  // held, default gate 0.9
    EXPECT_DOUBLE_EQ(clip.events[1].time, 3 * 0.125);         // chord: two notes
    EXPECT_DOUBLE_EQ(clip.events[2].time, 3 * 0.125);
    EXPECT_NEAR(clip.events[2].frequency, 391.9954, 1e-3);
    EXPECT_GT(clip.events[3].gain, clip.events[0].gain);    // accent
    EXPECT_NEAR(clip.events[4].frequency, 261.6256, 1e-3);  // x plays the default C4
    // The length counts whole steps, 0.875 s, and is not shortened by the gate of the last note.
    EXPECT_DOUBLE_EQ(clip.length, 7 * 0.125);
    // The recipe has no loop setting; being music is enough.
    EXPECT_TRUE(clip.loop);
}

// The longest lane sets the pattern's length, here 8 steps, and the 2-step lane is played four
// times to fill it.
TEST(Recipe, ShorterLanesRepeatAcrossThePattern) {
    std::string text = R"({"type": "music", "tempo": 120,
        "instruments": {"a": {"layers": [{"wave": "sine"}]}, "b": {"layers": [{"wave": "sine"}]}},
        "patterns": {"P": {"a": "x . . . . . . .", "b": "x ."}},
        "song": ["P", "P"]})";
    Clip clip = ParseClip(text, kFile, "Test", {});
    // Per pass: one hit of a, four of b.
    EXPECT_EQ(clip.events.size(), 10u);
    // Two passes of 8 steps make 16, or 2 s.
    EXPECT_DOUBLE_EQ(clip.length, 16 * 0.125);
}

}  // namespace
}  // namespace pg::synth
