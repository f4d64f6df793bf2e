/*
 * Turns JSON recipe text into clips and patch libraries, checking as it reads. Values travel as
 * Field, which knows its place in the document, and objects are read through Object, which
 * remembers the keys asked for; a problem throws RecipeError with file and JSON pointer. Effects
 * and music both end as a flat list of NoteEvent in seconds and hertz, whose patch numbers index
 * the clip's own copies made by PatchTable. Fields must be read before Finish is called on their
 * Object, and the parsed document must outlive the Field values pointing into it.
 */
#include "synth/Recipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

#include "synth/Notes.h"

namespace pg::synth {

using Json = nlohmann::json;

RecipeError::RecipeError(const std::string& inFile, const std::string& atPointer,
                         const std::string& message)
    : std::runtime_error(atPointer.empty() ? fmt::format("{}: {}", inFile, message)
                                           : fmt::format("{}: {}: {}", inFile, atPointer, message)),
      file(inFile),
      pointer(atPointer) {}

namespace {

// Escapes a key for a JSON Pointer, where "/" separates levels and "~" starts an escape: "a/b"
// becomes "a~1b" and "~1" becomes "~01".
std::string EscapeKey(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// A JSON value together with where it sits, so every complaint can name the spot.
class Field {
  public:
    // Keeps pointers to the value and the file name, so both must outlive this Field and its
    // children; only the pointer string is owned.
    Field(const Json& value, std::string pointer, const std::string& file)
        : value_(&value), pointer_(std::move(pointer)), file_(&file) {}

    const Json& Value() const { return *value_; }
    const std::string& Pointer() const { return pointer_; }
    const std::string& File() const { return *file_; }

    [[noreturn]] void Fail(const std::string& message) const {
        throw RecipeError(*file_, pointer_, message);
    }

    // The key must exist, because nlohmann's operator[] on a const object has no defined result
    // for a missing one. Object::Find checks for it first.
    Field Child(const std::string& key) const {
        return Field((*value_)[key], pointer_ + "/" + EscapeKey(key), *file_);
    }
    Field Item(size_t index) const {
        return Field((*value_)[index], fmt::format("{}/{}", pointer_, index), *file_);
    }
    size_t Size() const {
        if (!value_->is_array()) Fail("expected an array");
        return value_->size();
    }

    double Number(double lo, double hi) const {
        if (!value_->is_number()) Fail("expected a number");
        double v = value_->get<double>();
        // NaN fails every comparison, so it needs the explicit isfinite test to be refused.
        if (!std::isfinite(v) || v < lo || v > hi) {
            Fail(fmt::format("{} is outside {} .. {}", v, lo, hi));
        }
        return v;
    }
    int64_t Integer(int64_t lo, int64_t hi) const {
        // Refuses 4.0 as well as 4.5, since the parser stores a number written with a decimal
        // point as floating point.
        if (!value_->is_number_integer()) Fail("expected a whole number");
        auto v = value_->get<int64_t>();
        if (v < lo || v > hi) Fail(fmt::format("{} is outside {} .. {}", v, lo, hi));
        return v;
    }
    std::string String() const {
        if (!value_->is_string()) Fail("expected a string");
        return value_->get<std::string>();
    }
    bool Bool() const {
        if (!value_->is_boolean()) Fail("expected true or false");
        return value_->get<bool>();
    }

  private:
    const Json* value_;
    std::string pointer_;
    const std::string* file_;
};

// Reads an object's fields by name; Finish() rejects any field nobody asked for, so a
// typo in a recipe is an error instead of a silently ignored setting.
class Object {
  public:
    explicit Object(Field field) : field_(std::move(field)) {
        if (!field_.Value().is_object()) field_.Fail("expected an object");
    }

    const Field& Self() const { return field_; }
    bool Has(const std::string& key) const { return field_.Value().contains(key); }

    // Marks the key as used, which is what makes Finish accept it. A key present with the value
    // null counts as found, and the typed readers then refuse it.
    std::optional<Field> Find(const std::string& key) {
        if (!Has(key)) return std::nullopt;
        used_.insert(key);
        return field_.Child(key);
    }
    Field Get(const std::string& key) {
        auto f = Find(key);
        // The pointer is built by hand because Child would index a key that is not there.
        if (!f)
            throw RecipeError(field_.File(), field_.Pointer() + "/" + EscapeKey(key),
                              "required field is missing");
        return *f;
    }
    // The fallback skips the range check, so it may lie outside lo .. hi: "fixed" in ParseLayer
    // falls back to 0 though a recipe must give at least 1.
    float Number(const std::string& key, float fallback, double lo, double hi) {
        auto f = Find(key);
        return f ? static_cast<float>(f->Number(lo, hi)) : fallback;
    }
    bool Bool(const std::string& key, bool fallback) {
        auto f = Find(key);
        return f ? f->Bool() : fallback;
    }
    template <class T>
    T Choice(const std::string& key, std::optional<T> fallback,
             std::initializer_list<std::pair<const char*, T>> choices) {
        // Without a fallback the key is required. The test is for the optional holding anything,
        // not for its value, so a fallback of false for a bool still counts as one.
        auto f = fallback ? Find(key) : std::optional<Field>(Get(key));
        if (!f) return *fallback;
        std::string s = f->String();
        std::string names;
        for (const auto& [name, value] : choices) {
            if (s == name) return value;
            names += names.empty() ? name : std::string(", ") + name;
        }
        f->Fail(fmt::format("\"{}\" is not one of: {}", s, names));
    }
    // Every member, in key order, for maps of named things.
    std::vector<std::pair<std::string, Field>> Entries() {
        std::vector<std::pair<std::string, Field>> out;
        for (const auto& item : field_.Value().items()) {
            // Every key counts as used here, so maps read this way need no Finish.
            used_.insert(item.key());
            out.emplace_back(item.key(), field_.Child(item.key()));
        }
        return out;
    }
    // Must come after the last read. A field read only in some cases is reported in the others,
    // such as "octaves" in a filter without "env".
    void Finish() const {
        for (const auto& item : field_.Value().items()) {
            if (!used_.count(item.key())) field_.Child(item.key()).Fail("unknown field");
        }
    }

  private:
    Field field_;
    std::set<std::string> used_;
};

Json ParseJson(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix.
        auto bracket = what.find("] ");
        if (what.rfind("[json.exception", 0) == 0 && bracket != std::string::npos) {
            what = what.substr(bracket + 2);
        }
        throw RecipeError(file, "", what);
    }
}

// Fields left out keep the caller's defaults one by one, so {"decay": 0.5} changes the decay
// alone.
Adsr ParseAdsr(const Field& field, const Adsr& defaults) {
    Object o(field);
    Adsr a = defaults;
    a.attack = o.Number("attack", a.attack, 0.0, 30.0);
    a.decay = o.Number("decay", a.decay, 0.0, 30.0);
    a.sustain = o.Number("sustain", a.sustain, 0.0, 1.0);
    a.release = o.Number("release", a.release, 0.0, 30.0);
    o.Finish();
    return a;
}

double ParseFrequency(const Field& field) {
    // A bare number is hertz, not a MIDI number: 60 means 60 Hz, while "C4" gives about 261.6 Hz.
    if (field.Value().is_number()) return field.Number(1.0, 20000.0);
    std::string name = field.String();
    auto f = NoteFrequency(name);
    if (!f) field.Fail(fmt::format("\"{}\" is not a note name (like C4, F#3, Bb5)", name));
    return *f;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// "C5 E5 G5" or ["C5", 660, "G5"].
std::vector<double> ParseFrequencyList(const Field& field) {
    std::vector<double> out;
    // In the string form each word must be a note name, so "440" is refused there; a number in
    // hertz needs the array form. Any other kind of value fails in Size as not an array.
    if (field.Value().is_string()) {
        for (const auto& word : SplitWords(field.String())) {
            auto f = NoteFrequency(word);
            if (!f) field.Fail(fmt::format("\"{}\" is not a note name (like C4, F#3, Bb5)", word));
            out.push_back(*f);
        }
    } else {
        for (size_t i = 0; i < field.Size(); ++i) out.push_back(ParseFrequency(field.Item(i)));
    }
    // ParseEffectEvent relies on this: it takes a random number modulo the list's size.
    if (out.empty()) field.Fail("expected at least one note");
    return out;
}

Layer ParseLayer(const Field& field) {
    Object o(field);
    Layer l;
    l.wave = o.Choice<Wave>("wave", std::nullopt,
                            {{"sine", Wave::Sine},
                             {"square", Wave::Square},
                             {"saw", Wave::Saw},
                             {"triangle", Wave::Triangle},
                             {"noise", Wave::Noise}});
    l.gain = o.Number("gain", 1.0f, 0.0, 8.0);
    l.transpose = o.Number("transpose", 0.0f, -48.0, 48.0);
    l.detune = o.Number("detune", 0.0f, -1200.0, 1200.0);
    l.fixed = o.Number("fixed", 0.0f, 1.0, 20000.0);
    l.phase = o.Number("phase", 0.0f, 0.0, 1.0);
    // Read only for the wave they belong to, so Finish rejects "pulseWidth" on a sine or "pitched"
    // on a saw as unknown.
    if (l.wave == Wave::Square) l.pulseWidth = o.Number("pulseWidth", 0.5f, 0.02, 0.98);
    if (l.wave == Wave::Noise) l.pitched = o.Bool("pitched", false);
    if (auto f = o.Find("env")) l.env = ParseAdsr(*f, l.env);
    if (auto f = o.Find("pwm")) {
        if (l.wave != Wave::Square) f->Fail("pulse width modulation needs a square wave");
        Object p(*f);
        l.pwmRate = p.Number("rate", 0.5f, 0.0, 50.0);
        l.pwmDepth = p.Number("depth", 0.2f, 0.0, 0.45);
        p.Finish();
    }
    if (auto f = o.Find("sweep")) {
        Object s(*f);
        l.sweep.from = s.Number("from", 0.0f, -96.0, 96.0);
        l.sweep.to = s.Number("to", 0.0f, -96.0, 96.0);
        l.sweep.time = s.Number("time", 0.1f, 0.0, 30.0);
        l.sweep.exponential = s.Choice<bool>("curve", false, {{"linear", false}, {"exp", true}});
        s.Finish();
    }
    if (auto f = o.Find("vibrato")) {
        Object v(*f);
        l.vibrato.rate = v.Number("rate", 5.5f, 0.0, 40.0);
        l.vibrato.depth = v.Number("depth", 0.2f, 0.0, 12.0);
        l.vibrato.delay = v.Number("delay", 0.0f, 0.0, 10.0);
        v.Finish();
    }
    if (auto f = o.Find("filter")) {
        Object fo(*f);
        l.filter.type = fo.Choice<FilterType>("type", std::nullopt,
                                              {{"lowpass", FilterType::Lowpass},
                                               {"highpass", FilterType::Highpass},
                                               {"bandpass", FilterType::Bandpass}});
        l.filter.cutoff = fo.Number("cutoff", 1000.0f, 10.0, 20000.0);
        l.filter.q = fo.Number("q", 0.707f, 0.1, 30.0);
        l.filter.keyTrack = fo.Number("keyTrack", 0.0f, 0.0, 1.0);
        if (auto e = fo.Find("env")) {
            l.filter.hasEnv = true;
            l.filter.env = ParseAdsr(*e, Adsr{0.0f, 0.2f, 0.0f, 0.1f});
            l.filter.octaves = fo.Number("octaves", 2.0f, -10.0, 10.0);
        }
        fo.Finish();
    }
    if (auto f = o.Find("fm")) {
        Object m(*f);
        FmSpec fm;
        fm.ratio = m.Number("ratio", 1.0f, 0.01, 32.0);
        fm.index = m.Number("index", 1.0f, 0.0, 20.0);
        // Falls back to the index just read, so "index": 3 alone makes both ends 3.
        fm.indexEnd = m.Number("indexEnd", fm.index, 0.0, 20.0);
        fm.time = m.Number("time", 0.0f, 0.0, 30.0);
        m.Finish();
        l.fm = fm;
    }
    o.Finish();
    return l;
}

// The fields a patch is made of; instruments may also carry them inline, where "gain"
// belongs to the instrument instead.
void ReadPatchFields(Object& o, Patch& patch, bool withGain) {
    // Appends to patch, so it expects one without layers. Does not call Finish, since an
    // instrument still has fields of its own to read from the same object.
    Field layers = o.Get("layers");
    if (layers.Size() == 0) layers.Fail("a patch needs at least one layer");
    for (size_t i = 0; i < layers.Size(); ++i) patch.layers.push_back(ParseLayer(layers.Item(i)));
    patch.oneShot = o.Bool("oneShot", false);
    patch.drive = o.Number("drive", 0.0f, 0.0, 50.0);
    if (withGain) patch.gain = o.Number("gain", 1.0f, 0.0, 8.0);
}

Patch ParsePatch(const Field& field) {
    Object o(field);
    Patch p;
    ReadPatchFields(o, p, true);
    o.Finish();
    return p;
}

// Copies the patches a clip uses into it, looked up by name: the clip's own first, then
// the shared library.
class PatchTable {
  public:
    // Holds references, so clip and library must outlive the table. Local patches have to be added
    // before the first Resolve of their name, because a name that is resolved stays bound to its
    // index.
    PatchTable(Clip& clip, const PatchLibrary& library) : clip_(clip), library_(library) {}

    void AddLocal(const std::string& name, Patch patch) { local_[name] = std::move(patch); }

    int Resolve(const Field& nameField) {
        std::string name = nameField.String();
        // A name used by many events is copied into the clip once and then shares that index.
        if (auto it = indices_.find(name); it != indices_.end()) return it->second;
        const Patch* patch = nullptr;
        if (auto it = local_.find(name); it != local_.end()) {
            patch = &it->second;
        } else if (auto lib = library_.find(name); lib != library_.end()) {
            patch = &lib->second;
        }
        if (!patch) nameField.Fail(fmt::format("no patch named \"{}\"", name));
        return indices_[name] = Add(*patch);
    }
    int Add(const Patch& patch) {
        clip_.patches.push_back(patch);
        return static_cast<int>(clip_.patches.size()) - 1;
    }

  private:
    Clip& clip_;
    const PatchLibrary& library_;
    std::map<std::string, Patch> local_;
    std::map<std::string, int> indices_;
};

std::optional<EchoSettings> ParseEcho(Object& root, double secondsPerBeat) {
    auto f = root.Find("echo");
    if (!f) return std::nullopt;
    Object o(*f);
    EchoSettings e;
    // Music gives the delay in beats, effects in seconds: at 120 bpm a beat is 0.5 s, so the
    // default 0.75 beats makes 0.375 s. The other unit's field stays unread and is refused by
    // Finish.
    if (secondsPerBeat > 0.0) {
        e.seconds = static_cast<float>(o.Number("beats", 0.75f, 0.0625, 4.0) * secondsPerBeat);
    } else {
        e.seconds = o.Number("time", 0.25f, 0.005, 2.0);
    }
    e.feedback = o.Number("feedback", 0.35f, 0.0, 0.95);
    e.mix = o.Number("mix", 0.3f, 0.0, 2.0);
    e.damping = o.Number("damping", 4000.0f, 100.0, 20000.0);
    o.Finish();
    return e;
}

uint64_t ReadSeed(Object& root) {
    auto f = root.Find("seed");
    return f ? static_cast<uint64_t>(f->Integer(0, std::numeric_limits<int32_t>::max())) : 1u;
}

void CheckType(Object& root, const char* expected) {
    // Reading "type" here also marks it as used, without which the root's Finish would refuse it.
    Field type = root.Get("type");
    if (type.String() != expected) type.Fail(fmt::format("expected \"{}\"", expected));
}

// ---- effects ----

void ParseEffectEvent(const Field& field, size_t index, uint64_t seed, PatchTable& patches,
                      Clip& clip) {
    Object o(field);
    int patch = patches.Resolve(o.Get("patch"));
    double time = o.Number("time", 0.0f, 0.0, 60.0);
    double dur = o.Number("dur", 0.1f, 0.001, 60.0);
    float gain = o.Number("gain", 1.0f, 0.0, 8.0);
    double transpose = o.Number("transpose", 0.0f, -48.0, 48.0);

    struct Hit {
        double time;
        double frequency;
        float gain;
    };
    std::vector<Hit> hits;
    // Has does not mark the keys, so this only counts them, true adding 1. With none of the three,
    // the last branch below plays a single 440 Hz hit.
    int forms = o.Has("note") + o.Has("notes") + o.Has("scatter");
    if (forms > 1) field.Fail("use only one of note, notes and scatter");
    if (auto f = o.Find("notes")) {
        auto list = ParseFrequencyList(*f);
        double step = o.Number("step", static_cast<float>(dur), 0.0, 10.0);
        // Hits start step seconds apart, by default one dur, so each note starts as the gate of
        // the one before closes: three notes with dur 0.2 start at 0, 0.2 and 0.4.
        for (size_t i = 0; i < list.size(); ++i) hits.push_back({i * step, list[i], 1.0f});
    } else if (auto scatter = o.Find("scatter")) {
        Object s(*scatter);
        auto count = s.Get("count").Integer(1, 500);
        double span = s.Number("span", 1.0f, 0.0, 30.0);
        auto list = ParseFrequencyList(s.Get("notes"));
        float minGain = s.Number("minGain", 0.5f, 0.0, 1.0);
        s.Finish();
        // The event's index is mixed in so that two scatter events in one recipe get separate
        // seeds. Moving an event in the list therefore changes its pattern.
        Rng rng(MixSeed(seed, index + 1000));
        for (int64_t i = 0; i < count; ++i) {
            // The order of the draws, time then note then gain, is part of the result: swapping or
            // adding one changes how existing recipes sound for the same seed.
            double t = rng.NextFloat() * span;
            double freq = list[rng.NextU64() % list.size()];
            float g = minGain + (1.0f - minGain) * rng.NextFloat();
            hits.push_back({t, freq, g});
        }
    } else {
        auto note = o.Find("note");
        hits.push_back({0.0, note ? ParseFrequency(*note) : 440.0, 1.0f});
    }

    int64_t repeats = 1;
    double every = 0.1, stepTranspose = 0.0, stretch = 1.0;
    float repeatGain = 1.0f;
    if (auto f = o.Find("repeat")) {
        Object r(*f);
        repeats = r.Get("count").Integer(1, 1000);
        every = r.Number("every", 0.1f, 0.0, 10.0);
        stepTranspose = r.Number("transpose", 0.0f, -24.0, 24.0);
        repeatGain = r.Number("gain", 1.0f, 0.0, 2.0);
        stretch = r.Number("stretch", 1.0f, 0.5, 2.0);
        r.Finish();
    }
    o.Finish();

    // Transposition grows linearly, gap and gain geometrically. With every 0.1, stretch 2 and gain
    // 0.5, the rounds start at 0, 0.1, 0.3 and 0.7 with gains 1, 0.5, 0.25 and 0.125 times the
    // event's own.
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

Clip ParseEffect(Object& root, const std::string& name, const PatchLibrary& library) {
    Clip clip;
    clip.name = name;
    clip.channels = 1;
    clip.seed = ReadSeed(root);
    PatchTable patches(clip, library);
    // Added before any event is parsed, so that a local patch hides a shared one of the same name.
    if (auto f = root.Find("patches")) {
        Object map(*f);
        for (auto& [key, value] : map.Entries()) patches.AddLocal(key, ParsePatch(value));
    }
    Field events = root.Get("events");
    if (events.Size() == 0) events.Fail("expected at least one event");
    for (size_t i = 0; i < events.Size(); ++i) {
        ParseEffectEvent(events.Item(i), i, clip.seed, patches, clip);
    }
    // Must be read before "loop", which checks the length given here.
    if (auto f = root.Find("length")) clip.length = f->Number(0.01, 120.0);
    if (auto f = root.Find("loop")) {
        if (f->Value().is_boolean()) {
            clip.loop = f->Bool();
            if (clip.loop && clip.length <= 0.0) f->Fail("a loop needs a length");
        } else {
            // Whole clip = count identical firing periods, so it loops without a seam.
            Object l(*f);
            double period = l.Get("period").Number(0.01, 10.0);
            auto count = l.Get("count").Integer(1, 256);
            l.Finish();
            if (clip.length > 0.0) f->Fail("give either length or loop.period, not both");
            clip.loop = true;
            // A period of 0.5 with count 4 gives a 2 s clip, with the events copied at 0.5, 1 and
            // 1.5 s after their first time.
            clip.length = period * count;
            // Fixed before copying, since the loop below makes clip.events grow and would
            // otherwise go on to copy its own copies.
            size_t once = clip.events.size();
            for (int64_t r = 1; r < count; ++r) {
                for (size_t i = 0; i < once; ++i) {
                    NoteEvent e = clip.events[i];
                    e.time += period * r;
                    clip.events.push_back(e);
                }
            }
        }
    }
    clip.echo = ParseEcho(root, 0.0);
    clip.drive = root.Number("drive", 0.0f, 0.0, 50.0);
    clip.peakDb = root.Number("peak", -3.0f, -40.0, 0.0);
    root.Finish();
    return clip;
}

// ---- music ----

struct Instrument {
    // Index into clip.patches, from PatchTable.
    int patch = 0;
    float gain = 1.0f;
    float pan = 0.0f;
    double note = 60.0;  // what "x" plays
    double transpose = 0.0;
    // Share of a note's written length for which it is held: one step of 0.125 s at 0.9 gives
    // 0.1125 s.
    double gate = 0.9;
    float send = 0.0f;
};

// One sounding of a lane: a single note or a chord sharing start, length and velocity. Step and
// length count grid steps, not beats.
struct LaneNote {
    int step = 0;
    int length = 1;
    std::vector<double> midi;
    float velocity = 0.8f;
};

// One instrument's part in a pattern. It may be shorter than the pattern and is then repeated to
// fill it.
struct Lane {
    int instrument = 0;
    int steps = 0;
    std::vector<LaneNote> notes;
    // Where the lane sits in the document, kept for the length check that runs once all lanes of
    // the pattern are known.
    std::string pointer;
};

struct Pattern {
    int steps = 0;
    std::vector<Lane> lanes;
};

Instrument ParseInstrument(const Field& field, PatchTable& patches) {
    Object o(field);
    Instrument inst;
    // A named patch is shared by every instrument using it; inline layers become a patch of their
    // own. With a named patch, "oneShot" and "drive" stay unread and are refused.
    if (auto f = o.Find("patch")) {
        if (o.Has("layers")) field.Fail("give either patch or layers, not both");
        inst.patch = patches.Resolve(*f);
    } else {
        Patch p;
        ReadPatchFields(o, p, false);
        inst.patch = patches.Add(p);
    }
    inst.gain = o.Number("gain", 1.0f, 0.0, 8.0);
    inst.pan = o.Number("pan", 0.0f, -1.0, 1.0);
    if (auto f = o.Find("note")) {
        auto midi = NoteNumber(f->String());
        if (!midi) f->Fail(fmt::format("\"{}\" is not a note name", f->String()));
        inst.note = *midi;
    }
    inst.transpose = o.Number("transpose", 0.0f, -48.0, 48.0);
    inst.gate = o.Number("gate", 0.9f, 0.05, 1.0);
    inst.send = o.Number("echo", 0.0f, 0.0, 1.0);
    o.Finish();
    return inst;
}

// Notation, one token per step: "C4" note, "C4+E4+G4" chord, "x"/"X" the instrument's own
// note (X accented), "." rest, "-" holds the previous note, "|" bar line (checked),
// "tok*4" lasts four steps. Prefix "^" accents, "_" plays softly.
Lane ParseLane(const Field& field, int stepsPerBar, double defaultNote) {
    Lane lane;
    lane.pointer = field.Pointer();
    // A list of strings is read as one continuous lane: step, bar start and held note carry over
    // from one string to the next, while token numbers in errors start again at 1.
    std::vector<Field> parts;
    if (field.Value().is_string()) {
        parts.push_back(field);
    } else {
        for (size_t i = 0; i < field.Size(); ++i) parts.push_back(field.Item(i));
    }
    int step = 0, barStart = 0;
    bool barsUsed = false;
    // Index of the note a "-" would lengthen, or -1 when there is none. An index stays right when
    // lane.notes reallocates; a pointer would not.
    int last = -1;
    for (const auto& part : parts) {
        auto tokens = SplitWords(part.String());
        for (size_t k = 0; k < tokens.size(); ++k) {
            const std::string& token = tokens[k];
            auto fail = [&](const std::string& message) {
                part.Fail(fmt::format("token {} \"{}\": {}", k + 1, token, message));
            };
            if (token == "|") {
                // A bar line with no steps since the last one passes, so a leading or doubled "|"
                // is accepted. Bars are counted from step 0, so the first one must be full too.
                if (step != barStart && step - barStart != stepsPerBar) {
                    fail(
                        fmt::format("bar has {} steps, expected {}", step - barStart, stepsPerBar));
                }
                barsUsed = barsUsed || step > 0;
                barStart = step;
                // Leaves last alone, so a note can be held across the bar line: "C4 | -".
                continue;
            }
            std::string base = token;
            int count = 1;
            if (auto star = token.rfind('*'); star != std::string::npos) {
                base = token.substr(0, star);
                std::string digits = token.substr(star + 1);
                count = 0;
                for (char c : digits) {
                    // Testing count before the multiplication keeps it from overflowing on a long
                    // run of digits: it never gets past 256 * 10 + 9 = 2569. "C4*" has no digits,
                    // leaves 0 and fails below.
                    if (c < '0' || c > '9' || count > 256) fail("bad length after '*'");
                    count = count * 10 + (c - '0');
                }
                if (count < 1 || count > 256) fail("bad length after '*'");
            }
            if (base == ".") {
                // A rest ends the hold, so "C4 . -" is an error.
                last = -1;
            } else if (base == "-") {
                if (last < 0) fail("a hold needs a note before it");
                // "C4*2 -*3" makes one note of 5 steps.
                lane.notes[last].length += count;
            } else {
                LaneNote note;
                note.step = step;
                note.length = count;
                if (!base.empty() && base[0] == '^') {
                    note.velocity = 1.0f;
                    base.erase(0, 1);
                } else if (!base.empty() && base[0] == '_') {
                    note.velocity = 0.5f;
                    base.erase(0, 1);
                }
                size_t start = 0;
                // The <= lets the loop see an empty name at the very end, so "C4+" and a lone "^"
                // are refused instead of passing as a shorter chord or no note at all.
                while (start <= base.size()) {
                    size_t plus = base.find('+', start);
                    std::string name = base.substr(
                        start, plus == std::string::npos ? std::string::npos : plus - start);
                    if (name == "x") {
                        note.midi.push_back(defaultNote);
                    } else if (name == "X") {
                        note.midi.push_back(defaultNote);
                        // Overrides a prefix: "_X" plays at 1.0. In a chord the accent applies to
                        // all its notes, as they share one velocity.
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
                last = static_cast<int>(lane.notes.size()) - 1;
            }
            step += count;
        }
    }
    if (barsUsed && step != barStart && step - barStart != stepsPerBar) {
        field.Fail(fmt::format("last bar has {} steps, expected {}", step - barStart, stepsPerBar));
    }
    // Also keeps lane.steps above zero, which the divisions in ParseMusic depend on.
    if (step == 0) field.Fail("no steps");
    lane.steps = step;
    return lane;
}

Clip ParseMusic(Object& root, const std::string& name, const PatchLibrary& library) {
    Clip clip;
    clip.name = name;
    clip.music = true;
    clip.channels = 2;
    clip.loop = true;
    clip.seed = ReadSeed(root);
    double tempo = root.Get("tempo").Number(40.0, 300.0);
    int beatsPerBar = static_cast<int>(root.Number("beatsPerBar", 4.0f, 1.0, 16.0));
    int stepsPerBeat = static_cast<int>(root.Number("stepsPerBeat", 4.0f, 1.0, 8.0));
    double swing = root.Number("swing", 0.0f, 0.0, 0.5);
    // At tempo 120 with 4 steps per beat, a beat is 0.5 s and a step 0.125 s.
    double beat = 60.0 / tempo;
    double stepSeconds = beat / stepsPerBeat;

    // No local patches are added, so names here resolve in the shared library alone.
    PatchTable patches(clip, library);
    std::vector<Instrument> instruments;
    std::map<std::string, int> instrumentIndex;
    {
        // Instruments come before patterns, as a lane needs its instrument's own note for "x".
        Object map(root.Get("instruments"));
        for (auto& [key, value] : map.Entries()) {
            instrumentIndex[key] = static_cast<int>(instruments.size());
            instruments.push_back(ParseInstrument(value, patches));
        }
    }

    std::map<std::string, Pattern> patterns;
    {
        Object map(root.Get("patterns"));
        for (auto& [key, value] : map.Entries()) {
            Object lanes(value);
            Pattern pattern;
            for (auto& [laneName, laneField] : lanes.Entries()) {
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
                // Whole repeats only: a 16-step drum lane plays four times under a 64-step melody,
                // but 12 steps beside 16 are refused.
                if (pattern.steps % lane.steps != 0) {
                    throw RecipeError(value.File(), lane.pointer,
                                      fmt::format("{} steps do not divide the pattern's {}",
                                                  lane.steps, pattern.steps));
                }
            }
            patterns[key] = std::move(pattern);
        }
    }

    Field song = root.Get("song");
    if (song.Size() == 0) song.Fail("the song needs at least one section");
    int64_t sectionStart = 0;
    for (size_t s = 0; s < song.Size(); ++s) {
        Field entry = song.Item(s);
        std::vector<const Pattern*> layered;
        // "A+B" layers patterns A and B.
        std::string names = entry.String();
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
                // Divides without a remainder, because the lane's steps divide its pattern's and
                // those divide the section's length.
                for (int rep = 0; rep < length / lane.steps; ++rep) {
                    for (const auto& note : lane.notes) {
                        // Counts steps from the start of the song, not of the section. Time is
                        // worked out from this count rather than summed up, so rounding errors do
                        // not build up over a long song.
                        int64_t index = sectionStart + rep * lane.steps + note.step;
                        // Swing delays every second step: at 0.5 with steps of 0.125 s, steps 1, 3
                        // and 5 start 0.0625 s late. The note's length stays the same.
                        double swingDelay = (index % 2 == 1) ? swing * stepSeconds : 0.0;
                        for (double midi : note.midi) {
                            NoteEvent e;
                            e.patch = inst.patch;
                            e.time = index * stepSeconds + swingDelay;
                            e.gate = note.length * stepSeconds * inst.gate;
                            e.frequency = MidiToFrequency(midi + inst.transpose);
                            e.gain = note.velocity * inst.gain;
                            e.pan = inst.pan;
                            e.send = inst.send;
                            // One event per chord note. They come out lane by lane, not in order
                            // of time.
                            clip.events.push_back(e);
                        }
                    }
                }
            }
        }
        sectionStart += length;
    }
    // Ends on the grid, so the loop point falls on a step: two sections of 16 steps at 0.125 s
    // make 4 s.
    clip.length = sectionStart * stepSeconds;
    clip.echo = ParseEcho(root, beat);
    clip.drive = root.Number("drive", 0.0f, 0.0, 50.0);
    clip.rmsDb = root.Number("rms", -14.0f, -30.0, -6.0);
    clip.ceilingDb = root.Number("ceiling", -1.0f, -12.0, 0.0);
    root.Finish();
    return clip;
}

}  // namespace

// Looks at the type alone, so the caller can read libraries before clips; the rest of the document
// is checked when ParsePatchLibrary or ParseClip parses the text again.
std::string RecipeType(const std::string& text, const std::string& file) {
    Json doc = ParseJson(text, file);
    Field rootField(doc, "", file);
    if (!doc.is_object()) rootField.Fail("expected an object");
    if (!doc.contains("type")) rootField.Child("type").Fail("required field is missing");
    std::string type = rootField.Child("type").String();
    if (type != "effect" && type != "music" && type != "patches") {
        rootField.Child("type").Fail("expected \"effect\", \"music\" or \"patches\"");
    }
    return type;
}

void ParsePatchLibrary(const std::string& text, const std::string& file, PatchLibrary& library) {
    Json doc = ParseJson(text, file);
    Object root(Field(doc, "", file));
    CheckType(root, "patches");
    Object map(root.Get("patches"));
    for (auto& [key, value] : map.Entries()) {
        // The library may already hold patches from other files, so this catches a name used in
        // two of them.
        if (library.count(key)) value.Fail(fmt::format("patch \"{}\" is defined twice", key));
        library[key] = ParsePatch(value);
    }
    root.Finish();
}

Clip ParseClip(const std::string& text, const std::string& file, const std::string& name,
               const PatchLibrary& library) {
    Json doc = ParseJson(text, file);
    Object root(Field(doc, "", file));
    // Get marks "type" as used, so the Finish at the end of ParseEffect or ParseMusic accepts it.
    Field type = root.Get("type");
    if (type.String() == "effect") return ParseEffect(root, name, library);
    if (type.String() == "music") return ParseMusic(root, name, library);
    type.Fail("expected \"effect\" or \"music\"");
}

}  // namespace pg::synth
