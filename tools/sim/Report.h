#pragma once
// What a run leaves to report, and the two ways it is printed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/store/Snapshot.h"

namespace pg::sim {

// How the level stands, read off its level state.
struct Outcome {
    std::string value = "none";  // "victory", "defeat" or none yet
    int score = 0;
    int coins = 0;
    int time = 0;
    int wave = 0;
};

struct RunReport {
    std::string scene;  // the scene open at the end
    uint64_t seed = 1;
    long frames = 0;
    double gameSeconds = 0;
    double msPerFrame = 0;      // logic only, after the first second
    double allocsPerFrame = 0;  // heap allocations in steady play
    long allocatingFrames = 0;
    long playFrames = 0;  // the frames the two above are over
    size_t objects = 0;   // live at the end
    Outcome outcome;
    std::string state;      // the scene tracker's mode at the end
    bool replayed = false;  // a replay that matched every digest
    // A run in a window: the frames counted from --measure-from and the
    // process's CPU time each took (0 frames: headless).
    long shownFrames = 0;
    double shownCpuMsPerFrame = 0;
    int gold = 0;        // the saved balance at the end
    StoreEntries saved;  // every entry of the saved store at the end
};

// One line of JSON (keys in order), for scripts and tests.
std::string JsonReport(const RunReport& r);
// One line for a person.
std::string TextReport(const RunReport& r);

}  // namespace pg::sim
