// Music recipes: instruments, lanes of notes and the patterns they play.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/data/JsonReader.h"
#include "synth/Notes.h"
#include "synth/Recipe.h"
#include "synth/RecipeParts.h"

namespace pg::synth::recipe {
namespace {

// Settings shared by all notes of a lane. The gate is the fraction of a note's length for which it
// is held, and patch is an index obtained from the PatchTable.
struct Instrument {
    int patch = 0;
    float gain = 1.0f;
    float pan = 0.0f;
    double note = 60.0;  // what "x" plays
    double transpose = 0.0;
    double gate = 0.9;
    float send = 0.0f;
};

// One token that starts a sound. Step counts from the start of the lane, length is in steps, and
// midi holds several entries for a chord.
struct LaneNote {
    int step = 0;
    int length = 1;
    std::vector<double> midi;
    float velocity = 0.8f;
};

struct Lane {
    int instrument = 0;
    int steps = 0;
    std::vector<LaneNote> notes;
    // Kept so that a length mismatch, which shows only once the whole pattern is read, can still
    // point at this lane.
    std::string pointer;
};

// Steps is the length of the longest lane. Shorter lanes must divide it evenly, since they are
// repeated to fill the pattern.
struct Pattern {
    int steps = 0;
    std::vector<Lane> lanes;
};

// The sound comes either from a named patch or from layers written inline, which are added to the
// table as a new patch. With a named patch, "oneShot" and "drive" are not read here, as they
// belong to the patch.
Instrument ParseInstrument(const JsonValue& field, PatchTable& patches) {
    JsonObject o(field);
    Instrument inst;
    if (auto f = o.Optional("patch")) {
        if (o.Has("layers")) field.Fail("give either patch or layers, not both");
        inst.patch = patches.Resolve(*f);
    } else {
        Patch p;
        ReadPatchFields(o, p, false);
        inst.patch = patches.Add(p);
    }
    inst.gain = o.Float("gain", 1.0f, 0.0, 8.0);
    inst.pan = o.Float("pan", 0.0f, -1.0, 1.0);
    if (auto f = o.Optional("note")) {
        auto midi = NoteNumber(f->String());
        if (!midi) f->Fail(fmt::format("\"{}\" is not a note name", f->String()));
        inst.note = *midi;
    }
    inst.transpose = o.Float("transpose", 0.0f, -48.0, 48.0);
    inst.gate = o.Float("gate", 0.9f, 0.05, 1.0);
    inst.send = o.Float("echo", 0.0f, 0.0, 1.0);
    o.RejectUnknownKeys();
    return inst;
}

// Notation, one token per step: "C4" note, "C4+E4+G4" chord, "x"/"X" the instrument's own
// note (X accented), "." rest, "-" holds the previous note, "|" bar line (checked),
// "tok*4" lasts four steps. Prefix "^" accents, "_" plays softly.
Lane ParseLane(const JsonValue& field, int stepsPerBar, double defaultNote) {
    Lane lane;
    lane.pointer = field.Pointer();
    std::vector<JsonValue> parts;
    if (field.Json().is_string()) {
        parts.push_back(field);
    } else {
        for (size_t i = 0; i < field.Size(); ++i) parts.push_back(field.Item(i));
    }
    // These live outside the loop over parts, so a lane split into several strings reads as one:
    // bars and held notes carry over from one string to the next.
    int step = 0, barStart = 0;
    bool barsUsed = false;
    int last = -1;
    for (const auto& part : parts) {
        auto tokens = SplitWords(part.String());
        for (size_t k = 0; k < tokens.size(); ++k) {
            const std::string& token = tokens[k];
            auto fail = [&](const std::string& message) {
                part.Fail(fmt::format("token {} \"{}\": {}", k + 1, token, message));
            };
            if (token == "|") {
                // A bar line directly after another, or at the very start, is accepted because no
                // steps lie between them. Otherwise the bar must be full, which is 16 steps with 4
                // beats of 4 steps.
                if (step != barStart && step - barStart != stepsPerBar) {
                    fail(
                        fmt::format("bar has {} steps, expected {}", step - barStart, stepsPerBar));
                }
                // A leading bar line does not count, so "| C4 E4" is not held to the full-bar
                // check at the end.
                barsUsed = barsUsed || step > 0;
                barStart = step;
                continue;
            }
            std::string base = token;
            int count = 1;
            if (auto star = token.rfind('*'); star != std::string::npos) {
                base = token.substr(0, star);
                std::string digits = token.substr(star + 1);
                count = 0;
                for (char c : digits) {
                    // Testing count before multiplying keeps it below 2570, so a long run of
                    // digits cannot overflow. An empty number, as in "C4*", leaves 0 and fails
                    // below.
                    if (c < '0' || c > '9' || count > 256) fail("bad length after '*'");
                    count = count * 10 + (c - '0');
                }
                if (count < 1 || count > 256) fail("bad length after '*'");
            }
            if (base == ".") {
                // A rest forgets the last note, so a hold right after it is an error.
                last = -1;
            } else if (base == "-") {
                if (last < 0) fail("a hold needs a note before it");
                // Holds lengthen the earlier note instead of adding one: "C4 - -*2" gives a single
                // note of 1 + 1 + 2 = 4 steps. A note can be held across a bar line.
                lane.notes[last].length += count;
            } else {
                LaneNote note;
                note.step = step;
                note.length = count;
                // The prefix is taken once from the front of the token and applies to the whole
                // chord. Rests and holds were matched before this, so they take no prefix.
                if (!base.empty() && base[0] == '^') {
                    note.velocity = 1.0f;
                    base.erase(0, 1);
                } else if (!base.empty() && base[0] == '_') {
                    note.velocity = 0.5f;
                    base.erase(0, 1);
                }
                size_t start = 0;
                // The bound includes base.size() so that "C4+" goes round again with an empty name
                // and is looked up, instead of passing as a plain C4.
                while (start <= base.size()) {
                    size_t plus = base.find('+', start);
                    std::string name = base.substr(
                        start, plus == std::string::npos ? std::string::npos : plus - start);
                    if (name == "x") {
                        note.midi.push_back(defaultNote);
                    } else if (name == "X") {
                        note.midi.push_back(defaultNote);
                        // Overrides a prefix and accents the entire chord, so "_X" plays at 1.0.
                        note.velocity = 1.0f;
                    } else if (auto midi = NoteNumber(name)) {
                        note.midi.push_back(*midi);
                    } else {
                        fail("not a note name, x, '.', '-' or '|'");
                    }
                    if (plus == std::string::npos) break;
                    start = plus + 1;
                }
                lane.notes.push_back(note);
                // An index rather than a pointer, because the vector may reallocate as notes are
                // added.
                last = static_cast<int>(lane.notes.size()) - 1;
            }
            step += count;
        }
    }
    // The last bar needs no closing bar line, but it must be full if the lane uses bars.
    if (barsUsed && step != barStart && step - barStart != stepsPerBar) {
        field.Fail(fmt::format("last bar has {} steps, expected {}", step - barStart, stepsPerBar));
    }
    // Also protects the caller, which takes the pattern length modulo lane.steps.
    if (step == 0) field.Fail("no steps");
    lane.steps = step;
    return lane;
}

}  // namespace

// Works in three passes: instruments, then patterns, whose lanes need the instrument's own note
// for "x", then the song, which expands the patterns into events. Positions are counted in whole
// steps and turned into seconds only when an event is made.
Clip ParseMusic(JsonObject& root, const std::string& name, const PatchLibrary& library) {
    Clip clip;
    clip.name = name;
    clip.music = true;
    clip.channels = 2;
    clip.loop = true;
    clip.seed = ReadSeed(root);
    double tempo = root.Required("tempo").Number(40.0, 300.0);
    int beatsPerBar = static_cast<int>(root.Float("beatsPerBar", 4.0f, 1.0, 16.0));
    int stepsPerBeat = static_cast<int>(root.Float("stepsPerBeat", 4.0f, 1.0, 8.0));
    double swing = root.Float("swing", 0.0f, 0.0, 0.5);
    // At tempo 120 a beat lasts 0.5 s, and with 4 steps per beat a step lasts 0.125 s.
    double beat = 60.0 / tempo;
    double stepSeconds = beat / stepsPerBeat;

    PatchTable patches(clip, library);
    std::vector<Instrument> instruments;
    std::map<std::string, int> instrumentIndex;
    {
        JsonObject map(root.Required("instruments"));
        for (auto& [key, value] : map.Members()) {
            instrumentIndex[key] = static_cast<int>(instruments.size());
            instruments.push_back(ParseInstrument(value, patches));
        }
    }

    std::map<std::string, Pattern> patterns;
    {
        JsonObject map(root.Required("patterns"));
        for (auto& [key, value] : map.Members()) {
            JsonObject lanes(value);
            Pattern pattern;
            for (auto& [laneName, laneField] : lanes.Members()) {
                auto it = instrumentIndex.find(laneName);
                if (it == instrumentIndex.end()) {
                    laneField.Fail(fmt::format("no instrument named \"{}\"", laneName));
                }
                Lane lane =
                    ParseLane(laneField, beatsPerBar * stepsPerBeat, instruments[it->second].note);
                lane.instrument = it->second;
                pattern.steps = std::max(pattern.steps, lane.steps);
                pattern.lanes.push_back(std::move(lane));
            }
            if (pattern.lanes.empty()) value.Fail("a pattern needs at least one lane");
            for (const auto& lane : pattern.lanes) {
                // Checked after all lanes are read, when the longest is known. Lanes of 16, 8 and
                // 4 steps fit together; 16 and 12 do not, even though both would meet at 48.
                if (pattern.steps % lane.steps != 0) {
                    throw DataError(value.File(), lane.pointer,
                                    fmt::format("{} steps do not divide the pattern's {}",
                                                lane.steps, pattern.steps));
                }
            }
            patterns[key] = std::move(pattern);
        }
    }

    JsonValue song = root.Required("song");
    if (song.Size() == 0) song.Fail("the song needs at least one section");
    int64_t sectionStart = 0;
    for (size_t s = 0; s < song.Size(); ++s) {
        JsonValue entry = song.Item(s);
        // The pointers stay valid because the patterns map is complete by now and is not changed
        // again.
        std::vector<const Pattern*> layered;
        // "A+B" layers patterns A and B.
        std::string names = entry.String();
        // Names are split at '+' and at whitespace, so "A B" layers like "A+B" and a pattern whose
        // name contains either cannot be reached from the song.
        std::replace(names.begin(), names.end(), '+', ' ');
        for (const auto& word : SplitWords(names)) {
            auto it = patterns.find(word);
            if (it == patterns.end()) entry.Fail(fmt::format("no pattern named \"{}\"", word));
            layered.push_back(&it->second);
        }
        if (layered.empty()) entry.Fail("empty section");
        int length = 0;
        for (const auto* p : layered) length = std::max(length, p->steps);
        for (const auto* p : layered) {
            if (length % p->steps != 0) {
                entry.Fail(fmt::format("a pattern of {} steps does not fit a section of {}",
                                       p->steps, length));
            }
        }
        for (const auto* p : layered) {
            for (const auto& lane : p->lanes) {
                const Instrument& inst = instruments[lane.instrument];
                // The division is exact, as the lane divides its pattern and the pattern divides
                // the section. A 4-step lane in a 32-step section plays 8 times.
                for (int rep = 0; rep < length / lane.steps; ++rep) {
                    for (const auto& note : lane.notes) {
                        int64_t index = sectionStart + rep * lane.steps + note.step;
                        // Odd steps are late by a share of a step: swing 0.5 with 0.125 s steps
                        // delays them by 0.0625 s. The index counts from the start of the song, so
                        // sections of odd length shift which notes swing.
                        double swingDelay = (index % 2 == 1) ? swing * stepSeconds : 0.0;
                        for (double midi : note.midi) {
                            NoteEvent e;
                            e.patch = inst.patch;
                            // Computed from the index instead of adding up step times, so rounding
                            // errors do not build up over a long song.
                            e.time = index * stepSeconds + swingDelay;
                            // Four steps of 0.125 s at gate 0.9 are held for 0.45 s.
                            e.gate = note.length * stepSeconds * inst.gate;
                            e.frequency = MidiToFrequency(midi + inst.transpose);
                            e.gain = note.velocity * inst.gain;
                            e.pan = inst.pan;
                            e.send = inst.send;
                            clip.events.push_back(e);
                        }
                    }
                }
            }
        }
        sectionStart += length;
    }
    // Taken from the step count, not from the last sound, so the loop point falls exactly on the
    // end of the last section.
    clip.length = sectionStart * stepSeconds;
    clip.echo = ParseEcho(root, beat);
    clip.drive = root.Float("drive", 0.0f, 0.0, 50.0);
    clip.rmsDb = root.Float("rms", -14.0f, -30.0, -6.0);
    clip.ceilingDb = root.Float("ceiling", -1.0f, -12.0, 0.0);
    root.RejectUnknownKeys();
    return clip;
}

}  // namespace pg::synth::recipe
