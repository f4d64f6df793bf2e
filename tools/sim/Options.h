#pragma once
// The simulator's command line: what to play and how to report it.
#include <cstdint>
#include <string>
#include <vector>

namespace pg {
struct ReplayLog;
}

namespace pg::sim {

struct Options {
    std::string scene;
    double seconds = 10;
    uint64_t seed = 1;
    double fps = 60;
    bool autopilot = false;
    bool json = false;
    bool traceAllocs = false;  // call stacks of allocations in steady play
    bool seedGiven = false;
    bool describeTypes = false;  // print the type reference instead of playing
    bool help = false;           // print how the simulator is called
    std::string record;          // write the run's input and digests here
    std::string replay;          // play a recorded run's input and check its digests
    std::string screenshot;
    // The wall clock's moment at the run's first frame, ISO-8601 with the
    // run's zone (Moment.h); empty: now, in the system's zone. The clock
    // then moves on with the frames.
    std::string clock;
    bool clockGiven = false;
    int width = 720, height = 1280;  // output pixels: a phone's shape
    std::string state;               // "adventure" or "endless": the mode a screen would have set
    // Where the services keep their files (analytics.jsonl, the push inbox);
    // empty: the game's own save folder, whose saved store the run plays on.
    std::string saveFolder;
    std::string script;  // timed screen actions to play (see Script.h)
    // Play on an empty saved store kept in memory, leaving the save folder
    // as it was; without it the run plays on the save folder's store.
    bool fresh = false;
    std::string assets;            // a folder searched before the game's assets (test scenes)
    std::string ads = "normal";    // how the house adverts behave (HouseAds modes)
    std::string store = "normal";  // how the test store behaves (TestStore modes)
    // Heard, not silent: the run's sound goes through the game's own mixer
    // to SDL's disk audio driver, which writes it to this file (signed
    // 16-bit stereo at 44100 Hz), and frames keep to real time for it.
    std::string soundOut;
    bool secondsGiven = false;
    // Shown, not headless: the run is drawn in a real window of --size the
    // way the game draws its own (`drawing` as the game's --drawing), its
    // frames kept to the display's rate and its sound through the game's
    // mixer; the input stays the run's. The report adds the CPU time a
    // frame took in the process (the drawing, its driver and the sound
    // included) over the frames from `measureFrom` seconds on.
    bool window = false;
    std::string drawing;  // empty: not given (auto)
    double measureFrom = 1;
    bool measureFromGiven = false;
    // The survey: every level of the list played on seeds 1..surveySeeds,
    // with the autopilot and with no input, each a game of its own.
    bool survey = false;
    std::vector<std::string> surveyLevels;  // empty: the levels of build.json
    int surveySeeds = 0;                    // 0: not given
    int jobs = 0;                           // plays at once; 0: one per hardware thread
};

// A survey's play ends at victory, defeat or this many game seconds (a
// play cut off here is not won), unless --seconds says otherwise.
inline constexpr double kSurveyCapSeconds = 15 * 60;

// Reads the arguments after the program's name. False with `error` saying
// which option is unknown, lacks its value, has a malformed one, or does
// not go with another.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);

// A replay starts where the recorded run did; a seed given as well
// overrides the recorded one (which makes the replay diverge).
void TakeFromReplay(const ReplayLog& log, Options& o);

// False with `error` set when a value is out of range; checked once a
// replay's own values are in.
bool CheckOptions(const Options& o, std::string& error);

// False with `error` set when --assets names no folder, or a file the run
// is to write (--record, --screenshot) is held by something that is not a
// plain file: a link, a folder, a device or a pipe is never replaced.
bool CheckPaths(const Options& o, std::string& error);

// The lines that say how the simulator is called.
const char* UsageText();

}  // namespace pg::sim
