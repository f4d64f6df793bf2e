/*
 * Turns a finished run's report into text, either one line of JSON or one readable sentence, each
 * ending in a newline. Both only read the report, and both add window timings only when frames
 * were shown.
 */
#include "Report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace pg::sim {

std::string JsonReport(const RunReport& r) {
    nlohmann::json j;
    j["scene"] = r.scene;
    j["seed"] = r.seed;
    j["frames"] = r.frames;
    j["game_seconds"] = r.gameSeconds;
    j["ms_per_frame"] = r.msPerFrame;
    j["allocs_per_frame"] = r.allocsPerFrame;
    j["allocating_frames"] = r.allocatingFrames;
    j["play_frames"] = r.playFrames;
    j["objects"] = r.objects;
    j["outcome"] = r.outcome.value;
    j["score"] = r.outcome.score;
    j["coins"] = r.outcome.coins;
    j["time"] = r.outcome.time;
    j["wave"] = r.outcome.wave;
    j["state"] = r.state;
    j["gold"] = r.gold;
    // Made an object up front, so an empty store prints as {} and not null.
    auto& saved = j["saved"] = nlohmann::json::object();
    for (const auto& [key, value] : r.saved) {
        // Numbers stay numbers: 5 and "5" print differently.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            saved[key] = *i;
        else
            saved[key] = std::get<std::string>(value);
    }
    // The key is absent, not false, for a run that replayed nothing.
    if (r.replayed) j["replay"] = "match";
    if (r.shownFrames > 0) {
        j["window_frames"] = r.shownFrames;
        j["window_cpu_ms_per_frame"] = r.shownCpuMsPerFrame;
    }
    return j.dump() + "\n";
}

std::string TextReport(const RunReport& r) {
    const char* format =
        "scene %s: %ld frames, %.4f ms/frame, %.2f allocs/frame, %zu objects, outcome %s";
    auto print = [&](char* to, size_t room) {
        return std::snprintf(to, room, format, r.scene.c_str(), r.frames, r.msPerFrame,
                             r.allocsPerFrame, r.objects, r.outcome.value.c_str());
    };
    // Given no room, snprintf only returns the length, without the terminator; hence the + 1
    // below.
    std::string line(static_cast<size_t>(print(nullptr, 0)), '\0');
    print(line.data(), line.size() + 1);
    if (r.shownFrames > 0) {
        // Fixed text takes 38 characters and a 64-bit count at most 20, leaving 37 for the time.
        char shown[96];
        std::snprintf(shown, sizeof shown, "; in a window %ld frames, %.2f ms CPU a frame",
                      r.shownFrames, r.shownCpuMsPerFrame);
        line += shown;
    }
    return line + "\n";
}

}  // namespace pg::sim
