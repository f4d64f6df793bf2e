/*
 * Turns the JSON text of a recipe into a Clip with a flat list of note events in seconds and Hz,
 * or adds its patches to a shared library. ParseClip reads the type and hands the same root object
 * on to ParseEffect or ParseMusic. Both look patches up in the library that ParsePatchLibrary
 * fills, so libraries have to be read before the clips that use them. The helpers start from
 * default values and overwrite what the recipe gives. RejectUnknownKeys comes after the last read
 * of an object, so a new key must be read above that call.
 */
#include "synth/Recipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/data/JsonReader.h"
#include "synth/Notes.h"
#include "synth/RecipeParts.h"

namespace pg::synth {

using Json = nlohmann::json;

namespace recipe {
namespace {

// Keys that are absent keep the caller's defaults, so the same parser serves the layer envelope
// and the filter envelope, which start from different shapes.
Adsr ParseAdsr(const JsonValue& field, const Adsr& defaults) {
    JsonObject o(field);
    Adsr a = defaults;
    a.attack = o.Float("attack", a.attack, 0.0, 30.0);
    a.decay = o.Float("decay", a.decay, 0.0, 30.0);
    a.sustain = o.Float("sustain", a.sustain, 0.0, 1.0);
    a.release = o.Float("release", a.release, 0.0, 30.0);
    o.RejectUnknownKeys();
    return a;
}

// A JSON number is a frequency in Hz, not a MIDI number: 60 means 60 Hz, while "C4" goes through
// NoteFrequency. The 1..20000 limit is applied to numbers only.
double ParseFrequency(const JsonValue& field) {
    if (field.Json().is_number()) return field.Number(1.0, 20000.0);
    std::string name = field.String();
    auto f = NoteFrequency(name);
    // Fail must not return, since the next line dereferences the optional.
    if (!f) field.Fail(fmt::format("\"{}\" is not a note name (like C4, F#3, Bb5)", name));
    return *f;
}

}  // namespace

// Stream extraction skips runs of whitespace, so no word is empty and blank text gives an empty
// list. It sits outside the unnamed namespace because the music parser uses it too.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

namespace {

// "C5 E5 G5" or ["C5", 660, "G5"].
std::vector<double> ParseFrequencyList(const JsonValue& field) {
    std::vector<double> out;
    if (field.Json().is_string()) {
        for (const auto& word : SplitWords(field.String())) {
            auto f = NoteFrequency(word);
            if (!f) field.Fail(fmt::format("\"{}\" is not a note name (like C4, F#3, Bb5)", word));
            out.push_back(*f);
        }
    } else {
        for (size_t i = 0; i < field.Size(); ++i) out.push_back(ParseFrequency(field.Item(i)));
    }
    // Callers rely on a non-empty list: scatter takes a random number modulo its size, which would
    // divide by zero.
    if (out.empty()) field.Fail("expected at least one note");
    return out;
}

// Optional blocks such as pwm, sweep and vibrato have two sets of defaults. Without the block the
// struct's zeros stay and the effect is off; an empty block {} switches to the defaults given
// here, for example a vibrato of 0.2 semitones at 5.5 Hz.
Layer ParseLayer(const JsonValue& field) {
    JsonObject o(field);
    Layer l;
    l.wave = o.Required("wave").OneOf<Wave>({{"sine", Wave::Sine},
                                             {"square", Wave::Square},
                                             {"saw", Wave::Saw},
                                             {"triangle", Wave::Triangle},
                                             {"noise", Wave::Noise}});
    l.gain = o.Float("gain", 1.0f, 0.0, 8.0);
    l.transpose = o.Float("transpose", 0.0f, -48.0, 48.0);
    l.detune = o.Float("detune", 0.0f, -1200.0, 1200.0);
    // The default 0 lies outside the accepted 1..20000, which keeps it free to mean that the layer
    // follows the note.
    l.fixed = o.Float("fixed", 0.0f, 1.0, 20000.0);
    l.phase = o.Float("phase", 0.0f, 0.0, 1.0);
    // Read for square waves alone. With another wave the key is never asked for, which leaves it
    // to RejectUnknownKeys below.
    if (l.wave == Wave::Square) l.pulseWidth = o.Float("pulseWidth", 0.5f, 0.02, 0.98);
    if (l.wave == Wave::Noise) l.pitched = o.Bool("pitched", false);
    if (auto f = o.Optional("env")) l.env = ParseAdsr(*f, l.env);
    if (auto f = o.Optional("pwm")) {
        if (l.wave != Wave::Square) f->Fail("pulse width modulation needs a square wave");
        JsonObject p(*f);
        l.pwmRate = p.Float("rate", 0.5f, 0.0, 50.0);
        l.pwmDepth = p.Float("depth", 0.2f, 0.0, 0.45);
        p.RejectUnknownKeys();
    }
    if (auto f = o.Optional("sweep")) {
        JsonObject s(*f);
        l.sweep.from = s.Float("from", 0.0f, -96.0, 96.0);
        l.sweep.to = s.Float("to", 0.0f, -96.0, 96.0);
        l.sweep.time = s.Float("time", 0.1f, 0.0, 30.0);
        if (auto curve = s.Optional("curve"))
            l.sweep.exponential = curve->OneOf<bool>({{"linear", false}, {"exp", true}});
        s.RejectUnknownKeys();
    }
    if (auto f = o.Optional("vibrato")) {
        JsonObject v(*f);
        l.vibrato.rate = v.Float("rate", 5.5f, 0.0, 40.0);
        l.vibrato.depth = v.Float("depth", 0.2f, 0.0, 12.0);
        l.vibrato.delay = v.Float("delay", 0.0f, 0.0, 10.0);
        v.RejectUnknownKeys();
    }
    if (auto f = o.Optional("filter")) {
        JsonObject fo(*f);
        l.filter.type = fo.Required("type").OneOf<FilterType>({{"lowpass", FilterType::Lowpass},
                                                               {"highpass", FilterType::Highpass},
                                                               {"bandpass", FilterType::Bandpass}});
        l.filter.cutoff = fo.Float("cutoff", 1000.0f, 10.0, 20000.0);
        l.filter.q = fo.Float("q", 0.707f, 0.1, 30.0);
        l.filter.keyTrack = fo.Float("keyTrack", 0.0f, 0.0, 1.0);
        if (auto e = fo.Optional("env")) {
            l.filter.hasEnv = true;
            // These defaults start at the top and fall to zero. With cutoff 1000 and octaves 2,
            // the cutoff begins near 1000 * 2^2 = 4000 Hz and settles at 1000 Hz within 0.2 s.
            l.filter.env = ParseAdsr(*e, Adsr{0.0f, 0.2f, 0.0f, 0.1f});
            l.filter.octaves = fo.Float("octaves", 2.0f, -10.0, 10.0);
        }
        fo.RejectUnknownKeys();
    }
    if (auto f = o.Optional("fm")) {
        JsonObject m(*f);
        FmSpec fm;
        fm.ratio = m.Float("ratio", 1.0f, 0.01, 32.0);
        fm.index = m.Float("index", 1.0f, 0.0, 20.0);
        // Uses the index just read as its default, so index has to be read first. An index of 3
        // without indexEnd stays at 3 for the whole note.
        fm.indexEnd = m.Float("indexEnd", fm.index, 0.0, 20.0);
        fm.time = m.Float("time", 0.0f, 0.0, 30.0);
        m.RejectUnknownKeys();
        l.fm = fm;
    }
    o.RejectUnknownKeys();
    return l;
}

}  // namespace

// Appends to patch.layers and leaves RejectUnknownKeys to the caller, because an instrument keeps
// more keys of its own in the same object.
void ReadPatchFields(JsonObject& o, Patch& patch, bool withGain) {
    JsonValue layers = o.Required("layers");
    if (layers.Size() == 0) layers.Fail("a patch needs at least one layer");
    for (size_t i = 0; i < layers.Size(); ++i) patch.layers.push_back(ParseLayer(layers.Item(i)));
    patch.oneShot = o.Bool("oneShot", false);
    patch.drive = o.Float("drive", 0.0f, 0.0, 50.0);
    // Instruments pass false and read "gain" themselves; reading it here as well would store one
    // number as both patch gain and instrument gain.
    if (withGain) patch.gain = o.Float("gain", 1.0f, 0.0, 8.0);
}

namespace {

Patch ParsePatch(const JsonValue& field) {
    JsonObject o(field);
    Patch p;
    ReadPatchFields(o, p, true);
    o.RejectUnknownKeys();
    return p;
}

}  // namespace

// A positive secondsPerBeat selects the "beats" key, and zero selects "time" in seconds. The
// limits apply to the value as written: 4 beats at 40 BPM give 6 s, although "time" stops at 2 s.
std::optional<EchoSettings> ParseEcho(JsonObject& root, double secondsPerBeat) {
    auto f = root.Optional("echo");
    if (!f) return std::nullopt;
    JsonObject o(*f);
    EchoSettings e;
    if (secondsPerBeat > 0.0) {
        // At 120 BPM a beat lasts 0.5 s, so the default of 0.75 beats becomes 0.375 s.
        e.seconds = static_cast<float>(o.Float("beats", 0.75f, 0.0625, 4.0) * secondsPerBeat);
    } else {
        e.seconds = o.Float("time", 0.25f, 0.005, 2.0);
    }
    e.feedback = o.Float("feedback", 0.35f, 0.0, 0.95);
    e.mix = o.Float("mix", 0.3f, 0.0, 2.0);
    e.damping = o.Float("damping", 4000.0f, 100.0, 20000.0);
    o.RejectUnknownKeys();
    return e;
}

// A missing seed becomes 1 rather than something random, so the parsed events are the same on each
// run.
uint64_t ReadSeed(JsonObject& root) {
    auto f = root.Optional("seed");
    return f ? static_cast<uint64_t>(f->Integer(0, std::numeric_limits<int32_t>::max())) : 1u;
}

namespace {

void CheckType(JsonObject& root, const char* expected) {
    JsonValue type = root.Required("type");
    if (type.String() != expected) type.Fail(fmt::format("expected \"{}\"", expected));
}

// ---- effects ----

void ParseEffectEvent(const JsonValue& field, size_t index, uint64_t seed, PatchTable& patches,
                      Clip& clip) {
    JsonObject o(field);
    int patch = patches.Resolve(o.Required("patch"));
    double time = o.Float("time", 0.0f, 0.0, 60.0);
    double dur = o.Float("dur", 0.1f, 0.001, 60.0);
    float gain = o.Float("gain", 1.0f, 0.0, 8.0);
    double transpose = o.Float("transpose", 0.0f, -48.0, 48.0);

    struct Hit {
        double time;
        double frequency;
        float gain;
    };
    std::vector<Hit> hits;
    // Counts how many forms are present. Without this check the chain below would take the first
    // match and leave the others out.
    int forms = o.Has("note") + o.Has("notes") + o.Has("scatter");
    if (forms > 1) field.Fail("use only one of note, notes and scatter");
    if (auto f = o.Optional("notes")) {
        auto list = ParseFrequencyList(*f);
        // The step defaults to the note's duration, so a list plays back to back: with dur 0.1 the
        // notes start at 0, 0.1 and 0.2 s.
        double step = o.Float("step", static_cast<float>(dur), 0.0, 10.0);
        for (size_t i = 0; i < list.size(); ++i) hits.push_back({i * step, list[i], 1.0f});
    } else if (auto scatter = o.Optional("scatter")) {
        JsonObject s(*scatter);
        auto count = s.Required("count").Integer<int64_t>(1, 500);
        double span = s.Float("span", 1.0f, 0.0, 30.0);
        auto list = ParseFrequencyList(s.Required("notes"));
        float minGain = s.Float("minGain", 0.5f, 0.0, 1.0);
        s.RejectUnknownKeys();
        // Mixing in the event's index gives scatter events of one clip their own seeds. Moving an
        // event within the list therefore changes its hits.
        Rng rng(MixSeed(seed, index + 1000));
        for (int64_t i = 0; i < count; ++i) {
            // The draws happen in a fixed order: time, note, gain. Swapping, adding or removing
            // one changes the sound of existing recipes. NextFloat stays below 1, so the gain runs
            // from minGain up to 1; minGain 0.5 and a draw of 0.5 give 0.75.
            double t = rng.NextFloat() * span;
            double freq = list[rng.NextU64() % list.size()];
            float g = minGain + (1.0f - minGain) * rng.NextFloat();
            hits.push_back({t, freq, g});
        }
    } else {
        auto note = o.Optional("note");
        hits.push_back({0.0, note ? ParseFrequency(*note) : 440.0, 1.0f});
    }

    int64_t repeats = 1;
    double every = 0.1, stepTranspose = 0.0, stretch = 1.0;
    float repeatGain = 1.0f;
    if (auto f = o.Optional("repeat")) {
        JsonObject r(*f);
        repeats = r.Required("count").Integer<int64_t>(1, 1000);
        every = r.Float("every", 0.1f, 0.0, 10.0);
        stepTranspose = r.Float("transpose", 0.0f, -24.0, 24.0);
        repeatGain = r.Float("gain", 1.0f, 0.0, 2.0);
        stretch = r.Float("stretch", 1.0f, 0.5, 2.0);
        r.RejectUnknownKeys();
    }
    o.RejectUnknownKeys();

    // The first pass plays unshifted at the event's own gain, because offset, interval and gain
    // change after the hits are added. With every 0.1 and stretch 0.5 the passes start at 0, 0.1,
    // 0.15 and 0.175 s.
    double offset = 0.0, interval = every;
    float g = gain;
    for (int64_t r = 0; r < repeats; ++r) {
        double semis = transpose + stepTranspose * r;
        for (const auto& hit : hits) {
            NoteEvent e;
            e.patch = patch;
            e.time = time + offset + hit.time;
            e.gate = dur;
            e.frequency = hit.frequency * std::exp2(semis / 12.0);
            e.gain = g * hit.gain;
            e.send = 1.0f;
            clip.events.push_back(e);
        }
        offset += interval;
        interval *= stretch;
        g *= repeatGain;
    }
}

// Order matters: the seed and the clip's own patches must be in place before the events use them,
// and the length must be read before the loop block checks it.
Clip ParseEffect(JsonObject& root, const std::string& name, const PatchLibrary& library) {
    Clip clip;
    clip.name = name;
    clip.channels = 1;
    clip.seed = ReadSeed(root);
    PatchTable patches(clip, library);
    if (auto f = root.Optional("patches")) {
        JsonObject map(*f);
        for (auto& [key, value] : map.Members()) patches.AddLocal(key, ParsePatch(value));
    }
    JsonValue events = root.Required("events");
    if (events.Size() == 0) events.Fail("expected at least one event");
    for (size_t i = 0; i < events.Size(); ++i) {
        ParseEffectEvent(events.Item(i), i, clip.seed, patches, clip);
    }
    if (auto f = root.Optional("length")) clip.length = f->Number(0.01, 120.0);
    if (auto f = root.Optional("loop")) {
        if (f->Json().is_boolean()) {
            clip.loop = f->Bool();
            if (clip.loop && clip.length <= 0.0) f->Fail("a loop needs a length");
        } else {
            // Whole clip = count identical firing periods, so it loops without a seam.
            JsonObject l(*f);
            double period = l.Required("period").Number(0.01, 10.0);
            auto count = l.Required("count").Integer<int64_t>(1, 256);
            l.RejectUnknownKeys();
            if (clip.length > 0.0) f->Fail("give either length or loop.period, not both");
            clip.loop = true;
            clip.length = period * count;
            // The count is taken before copies are appended, so only the original events are
            // repeated. With period 0.1 and count 4, the copies are shifted by 0.1, 0.2 and 0.3 s
            // and the clip lasts 0.4 s.
            size_t once = clip.events.size();
            for (int64_t r = 1; r < count; ++r) {
                for (size_t i = 0; i < once; ++i) {
                    // Copied by value, because push_back may reallocate the vector and a reference
                    // into it would dangle.
                    NoteEvent e = clip.events[i];
                    e.time += period * r;
                    clip.events.push_back(e);
                }
            }
        }
    }
    clip.echo = ParseEcho(root, 0.0);
    clip.drive = root.Float("drive", 0.0f, 0.0, 50.0);
    // Effects are levelled by peak and leave rmsDb empty; music does the opposite.
    clip.peakDb = root.Float("peak", -3.0f, -40.0, 0.0);
    root.RejectUnknownKeys();
    return clip;
}

}  // namespace
}  // namespace recipe

using namespace recipe;

std::string RecipeType(const std::string& text, const std::string& file) {
    const Json doc = ParseDataFile(text, file);
    JsonObject root{JsonValue(doc, file)};
    return std::string(root.Required("type").OneOf<std::string_view>(
        {{"effect", "effect"}, {"music", "music"}, {"patches", "patches"}}));
}

// Adds to whatever the library already holds, so a name must be unique across all files read into
// it. Entries stored before a failure stay in the map.
void ParsePatchLibrary(const std::string& text, const std::string& file, PatchLibrary& library) {
    const Json doc = ParseDataFile(text, file);
    JsonObject root{JsonValue(doc, file)};
    CheckType(root, "patches");
    JsonObject map(root.Required("patches"));
    for (auto& [key, value] : map.Members()) {
        if (library.count(key)) value.Fail(fmt::format("patch \"{}\" is defined twice", key));
        library[key] = ParsePatch(value);
    }
    root.RejectUnknownKeys();
}

// Only "effect" and "music" are accepted here; a "patches" file has to go through
// ParsePatchLibrary.
Clip ParseClip(const std::string& text, const std::string& file, const std::string& name,
               const PatchLibrary& library) {
    const Json doc = ParseDataFile(text, file);
    JsonObject root{JsonValue(doc, file)};
    const bool music = root.Required("type").OneOf<bool>({{"effect", false}, {"music", true}});
    return music ? ParseMusic(root, name, library) : ParseEffect(root, name, library);
}

}  // namespace pg::synth
