#pragma once
// A recorded run: where it started (scene, mode, seed, frame rate, how the
// house adverts behaved, the wall clock's moment, the saved store's entries), every
// input event with the frame it arrived in, and a digest of the game state
// every kDigestEvery frames. Replaying the input must reproduce every digest;
// the first one that differs names the frame where the game stopped being
// deterministic.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/store/Snapshot.h"

namespace pg {

class Engine;

struct ReplayLog {
    static constexpr long kDigestEvery = 30;

    std::string scene;
    std::string state;             // "adventure", "endless" or empty
    std::string ads = "normal";    // the house adverts' mode
    std::string store = "normal";  // the test store's mode
    uint64_t seed = 1;
    double fps = 60;
    // The wall clock at the first frame, with the run's zone (Moment.h);
    // empty in recordings from before it was kept.
    std::string clock;
    long frames = 0;
    // The saved store as the run found it: its replay starts from the same
    // entries, whatever the save folder holds by then.
    StoreEntries saved;
    std::vector<std::pair<long, InputEvent>> input;  // frame, event
    std::vector<std::pair<long, uint64_t>> digests;  // frame, digest after it

    bool Write(const std::string& path) const;
    // False with `error` set when the file cannot be read or is not a replay.
    bool Read(const std::string& path, std::string& error);
};

// A hash of what the game is doing: the clock, both random streams, the
// saved store's entries and every object in play with its place and turn, and the value of every
// field of its components (references by where their target sits, so the
// same play hashes the same in every run).
uint64_t GameDigest(const Engine& engine);

}  // namespace pg
