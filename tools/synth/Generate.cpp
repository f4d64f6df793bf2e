/*
 * Turns a folder of JSON recipes into WAV files, rendering just those whose inputs changed.
 * Recipes are read and sorted, patch libraries are merged into one, and clips are then parsed
 * against it; rendering starts only if that leaves no error in the report. A hash of tool id,
 * library text and recipe text is stored beside the WAV and compared on the next run to decide
 * whether the clip can be skipped.
 */
#include "synth/Generate.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/data/DataError.h"
#include "synth/Recipe.h"
#include "synth/Render.h"
#include "synth/Wav.h"

namespace pg::synth {

namespace fs = std::filesystem;

// FNV-1a: xor each byte in, then multiply, wrapping modulo 2^64. Passing an earlier result as hash
// continues it, so hashing "ab" equals hashing "a" and then "b".
uint64_t Fnv1a64(std::string_view data, uint64_t hash) {
    for (unsigned char c : data) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

namespace {

struct Source {
    fs::path path;
    std::string label;  // as shown in messages
    std::string name;   // clip name = file stem
    std::string text;
    std::string type;
};

// Opens in binary so the text that gets hashed is byte for byte what is on disk, without newline
// translation.
bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return static_cast<bool>(in) || in.eof();
}

bool WriteFileAtomically(const fs::path& path, const void* data, size_t size) {
    // Writing beside the target and renaming afterwards keeps a half-written file from standing
    // under the final name. The inner block closes the stream, and so flushes it, before the
    // rename.
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

}  // namespace

GenerateReport Generate(const GenerateOptions& options) {
    GenerateReport report;
    std::vector<Source> sources;
    std::error_code ec;
    if (!fs::is_directory(options.in, ec)) {
        report.errors.push_back(fmt::format("{}: not a folder", options.in.string()));
        return report;
    }
    for (const auto& entry : fs::recursive_directory_iterator(options.in, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        Source s;
        s.path = entry.path();
        // Forward slashes on every platform keep the labels, which are part of the library hash,
        // the same on Windows and elsewhere.
        s.label = (options.in / fs::relative(entry.path(), options.in)).generic_string();
        s.name = entry.path().stem().string();
        if (!ReadText(s.path, s.text)) {
            report.errors.push_back(fmt::format("{}: cannot read", s.label));
            continue;
        }
        sources.push_back(std::move(s));
    }
    if (ec) report.errors.push_back(fmt::format("{}: {}", options.in.string(), ec.message()));
    // Directory order differs between machines; messages and hashes must not.
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.label < b.label; });

    // Libraries need a pass of their own before the clips: a clip in a.json may use a patch from
    // z.json, which sorts after it.
    PatchLibrary library;
    std::string libraryText;
    for (auto& s : sources) {
        try {
            s.type = RecipeType(s.text, s.label);
            if (s.type == "patches") {
                ParsePatchLibrary(s.text, s.label, library);
                libraryText += s.label + '\n' + s.text + '\n';
            }
        } catch (const DataError& e) {
            report.errors.push_back(e.what());
        }
    }

    std::map<std::string, std::string> seen;
    std::vector<std::pair<const Source*, Clip>> clips;
    for (const auto& s : sources) {
        if (s.type != "effect" && s.type != "music") continue;
        // The file stem names the output, so a/hit.json and b/hit.json would both write hit.wav;
        // the first in label order keeps the name.
        if (auto [it, fresh] = seen.emplace(s.name, s.label); !fresh) {
            report.errors.push_back(
                fmt::format("{}: clip \"{}\" is already made by {}", s.label, s.name, it->second));
            continue;
        }
        try {
            Clip clip = ParseClip(s.text, s.label, s.name, library);
            // Points into sources, which must not grow or be reordered from here on.
            clips.emplace_back(&s, std::move(clip));
        } catch (const DataError& e) {
            report.errors.push_back(e.what());
        }
    }
    if (!report.errors.empty()) return report;

    fs::create_directories(options.out, ec);
    if (ec) {
        report.errors.push_back(fmt::format("{}: {}", options.out.string(), ec.message()));
        return report;
    }
    for (const auto& [source, clip] : clips) {
        if (!options.only.empty() &&
            std::find(options.only.begin(), options.only.end(), clip.name) == options.only.end()) {
            continue;
        }
        ++report.clips;
        uint64_t hash = Fnv1a64(options.toolId);
        // The whole library goes into the hash of every clip, so an edit to one shared patch makes
        // all clips stale, whether they use it or not.
        hash = Fnv1a64(libraryText, hash);
        hash = Fnv1a64(source->text, hash);
        std::string hashText = fmt::format("{:016x}\n", hash);
        fs::path wavPath = options.out / (clip.name + ".wav");
        fs::path hashPath = options.out / (clip.name + ".wav.hash");
        std::string stored;
        if (!options.force && fs::exists(wavPath) && ReadText(hashPath, stored) &&
            stored == hashText) {
            ++report.upToDate;
            continue;
        }
        auto wav = EncodeWav(RenderClip(clip));
        // The hash goes last: an interrupted run leaves a stale hash, never a wrong match.
        fs::remove(hashPath, ec);
        if (!WriteFileAtomically(wavPath, wav.data(), wav.size()) ||
            !WriteFileAtomically(hashPath, hashText.data(), hashText.size())) {
            report.errors.push_back(fmt::format("{}: cannot write", wavPath.string()));
            continue;
        }
        ++report.written;
        report.writtenNames.push_back(clip.name);
    }
    return report;
}

}  // namespace pg::synth
