#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "synth/Dsp.h"
#include "synth/Envelope.h"

namespace pg::synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Pitch offset in semitones moving from `from` to `to` over `time` seconds.
struct Sweep {
    float from = 0.0f;
    float to = 0.0f;
    float time = 0.0f;
    bool exponential = false;  // fast at first, like a falling laser or a kick drum
};

struct Vibrato {
    float rate = 0.0f;   // Hz
    float depth = 0.0f;  // semitones
    float delay = 0.0f;  // seconds before it fades in
};

struct FilterSpec {
    FilterType type = FilterType::None;
    float cutoff = 20000.0f;
    float q = 0.707f;
    bool hasEnv = false;
    Adsr env;
    float octaves = 0.0f;   // cutoff * 2^(octaves * env)
    float keyTrack = 0.0f;  // 1 = cutoff follows the note from C4
};

// Phase modulation by a sine at `ratio` times the note, index moving linearly to indexEnd.
struct FmSpec {
    float ratio = 1.0f;
    float index = 0.0f;
    float indexEnd = 0.0f;
    float time = 0.0f;
};

struct Layer {
    Wave wave = Wave::Sine;
    float gain = 1.0f;
    float transpose = 0.0f;  // semitones
    float detune = 0.0f;     // cents
    float fixed = 0.0f;      // Hz; ignores the note when set
    float phase = 0.0f;      // start phase in cycles
    float pulseWidth = 0.5f;
    float pwmRate = 0.0f;
    float pwmDepth = 0.0f;
    bool pitched = false;  // noise: sample and hold at the note frequency
    Adsr env;
    Sweep sweep;
    Vibrato vibrato;
    FilterSpec filter;
    std::optional<FmSpec> fm;
};

struct Patch {
    std::vector<Layer> layers;
    bool oneShot = false;  // ignores note length: decays on its own (drums)
    float drive = 0.0f;    // soft-clip pre-gain, 0 = clean
    float gain = 1.0f;
};

// One note of one patch, fully resolved.
struct NoteEvent {
    int patch = 0;
    double time = 0.0;  // seconds
    double gate = 0.1;  // seconds held before release
    double frequency = 440.0;
    float gain = 1.0f;
    float pan = 0.0f;   // -1 left .. 1 right
    float send = 0.0f;  // into the echo
};

struct Clip {
    std::string name;
    bool music = false;
    int sampleRate = 44100;
    int channels = 1;
    uint64_t seed = 1;
    bool loop = false;    // tails past the end wrap to the start
    double length = 0.0;  // seconds; 0 = until the last sound ends
    std::vector<Patch> patches;
    std::vector<NoteEvent> events;
    std::optional<EchoSettings> echo;
    float drive = 0.0f;
    std::optional<float> peakDb;  // normalise the peak to this
    std::optional<float> rmsDb;   // or the loudness, then limit peaks to ceilingDb
    float ceilingDb = -1.0f;
};

// A broken recipe: which file, where in it (JSON pointer) and what is wrong.
class RecipeError : public std::runtime_error {
  public:
    RecipeError(const std::string& inFile, const std::string& atPointer,
                const std::string& message);
    std::string file;
    std::string pointer;
};

using PatchLibrary = std::map<std::string, Patch>;

// All parsers accept JSON with comments; syntax errors come back as RecipeError
// naming the line and column.

// Reads a file of shared patches: {"type": "patches", "patches": {name: patch}}.
void ParsePatchLibrary(const std::string& text, const std::string& file, PatchLibrary& library);

// Returns the "type" of a recipe so libraries can be read before clips.
std::string RecipeType(const std::string& text, const std::string& file);

Clip ParseClip(const std::string& text, const std::string& file, const std::string& name,
               const PatchLibrary& library);

}  // namespace pg::synth
