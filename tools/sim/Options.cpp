/*
 * Turns the command line into an Options and refuses what cannot be run, with one message for the
 * first problem found. ParseOptions reads the arguments through two tables, one of bare flags and
 * one of options with a value, and then checks which options may go together. For a replay,
 * TakeFromReplay next lays the recorded values over the parsed ones. CheckOptions must come after
 * that, so that recorded values pass the same range checks as typed ones, and CheckPaths looks at
 * the file system.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "Moment.h"
#include "Replay.h"
#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/services/HouseAds.h"
#include "platform/services/TestStore.h"
#include "platform/store/FileSystem.h"

namespace pg::sim {
namespace {

// The whole of `text` as a number, or false.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so the end test is what refuses
    // "10s". It skips no blanks and takes no leading plus, and a number too big for T comes back
    // as an error. For a double it also reads "inf" and "nan", which CheckOptions has to catch.
    return ec == std::errc() && at == end && !text.empty();
}

// "WxH" in whole pixels.
bool ParseSize(std::string_view text, int& width, int& height) {
    // The split is at the first x, so 720x1280 gives 720 and 1280, and a second x lands in the
    // height and fails there. Zero and negative sides parse; CheckOptions refuses them.
    const size_t x = text.find('x');
    return x != std::string_view::npos && ParseNumber(text.substr(0, x), width) &&
           ParseNumber(text.substr(x + 1), height);
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// These limits are also spelled out as digits in the error messages below (86400, 10000, 256), so
// change both together.
constexpr double kMaxSeconds = 24 * 3600;
constexpr int kMaxSeeds = 10000;
constexpr int kMaxJobs = 256;

// "A,B,C" into names; false for an empty list or an empty name.
bool SplitNames(std::string_view list, std::vector<std::string>& out) {
    out.clear();
    for (size_t from = 0;;) {
        const size_t comma = list.find(',', from);
        // For the last name comma is npos and the oversized length is cut to the end of the list.
        // With "A," the second round starts at the list's end, which substr allows, and the empty
        // name it yields is refused.
        const std::string_view name = list.substr(from, comma - from);
        if (name.empty()) return false;
        out.emplace_back(name);
        if (comma == std::string_view::npos) return true;
        from = comma + 1;
    }
}

}  // namespace

const char* UsageText() {
    // One literal joined from adjacent pieces, so the caller has nothing to free. It repeats
    // values set elsewhere, such as the survey's 900 seconds (kSurveyCapSeconds) and the 1 second
    // of --measure-from, which have to be kept in step by hand.
    return "usage: plumeguard-sim --scene NAME --seconds S [--seed N] [--fps F] [--autopilot]\n"
           "                      [--state adventure|endless] [--screenshot FILE] [--json]\n"
           "                      [--size WxH] [--trace-allocs] [--record FILE]\n"
           "                      [--script FILE] [--fresh] [--assets DIR] [--save-folder DIR]\n"
           "                      [--ads normal|nofill|failshow|slow|closeearly]\n"
           "                      [--store normal|decline|cancel|uninitialised]\n"
           "                      [--clock YYYY-MM-DDTHH:MM:SS(Z|+HH:MM)]\n"
           "                      [--sound-out FILE]\n"
           "                      [--window [--drawing auto|gpu|software] [--measure-from S]]\n"
           "       plumeguard-sim --survey [LEVEL,LEVEL...] --seeds N [--seconds CAP] [--json]\n"
           "                      [--jobs J] [--fps F] [--assets DIR]\n"
           "       plumeguard-sim --replay FILE [--seed N] [--json] [--assets DIR]\n"
           "                      [--save-folder DIR]\n"
           "       plumeguard-sim --describe-types\n"
           "       plumeguard-sim --help\n"
           "A run plays on the saved store of the save folder (--save-folder, else\n"
           "~/.local/share/plumeguard/) and keeps its analytics.jsonl and push inbox/\n"
           "there; --fresh plays on an empty store in memory and leaves the folder\n"
           "alone (its service files stay in memory too, unless --save-folder names\n"
           "one); a replay starts from the entries its recording started from.\n"
           "--clock sets the wall clock (the reward timers' time) at the first frame,\n"
           "its offset being the run's time zone (Z: UTC); it moves on with the frames.\n"
           "Without it the run starts at the system's time and zone. A recording keeps\n"
           "the moment it started at, and its replay plays on it.\n"
           "--ads picks how the house adverts behave: normal (the default), nofill (no\n"
           "advert ever loads), failshow (every show fails), slow (loads take 5 s),\n"
           "closeearly (an advert closes before its countdown ends). An advert on screen\n"
           "is closed with the back key as soon as its close button is up.\n"
           "--store picks how the test store behaves: normal (the default; a checkout\n"
           "is bought), decline (every payment is declined), cancel (every checkout is\n"
           "cancelled), uninitialised (the store never starts). Nobody is at a headless\n"
           "checkout: it is answered by itself half a second after it comes up, unless\n"
           "a script clicks BUY or CANCEL first. The store's ledger is store_ledger.json\n"
           "in the save folder; a recorded run and its replay keep theirs in memory.\n"
           "--sound-out plays the run's sound through the game's mixer into SDL's disk\n"
           "audio driver, which writes FILE (signed 16-bit stereo, 44100 Hz), keeping\n"
           "the frames to real time so the sounds overlap as they would in the game.\n"
           "--window draws the run in a real window of --size as the game draws its own\n"
           "(--drawing as the game's), keeping the frames to the display's rate, with the\n"
           "sound through the game's mixer; the run's input stays its own and the run\n"
           "lasts its --seconds. The report adds the CPU time the process took a frame\n"
           "(drawing, driver and sound included) from --measure-from S (1) on.\n"
           "--survey plays each level (default: every LevelN of scenes/build.json, then\n"
           "Endless if listed) on seeds 1 to N, once with the autopilot and once with no\n"
           "input, each play a fresh game of its own on one of --jobs threads (default\n"
           "one per hardware thread) that ends at victory, defeat or CAP game\n"
           "seconds (900; a play cut off is not won). It prints per level the seeds, the\n"
           "wins of each, and the autopilot's mean length of a won play and mean score;\n"
           "--json prints them as one line {\"levels\": [...]}.\n";
}

namespace {

// The options that stand alone; every other takes the argument after it.
struct Flag {
    std::string_view name;
    // A pointer to member, so that a table row alone says which bool to set and the parser needs
    // no branch per flag.
    bool Options::*field;
};
constexpr Flag kFlags[] = {{"--autopilot", &Options::autopilot},
                           {"--json", &Options::json},
                           {"--trace-allocs", &Options::traceAllocs},
                           {"--describe-types", &Options::describeTypes},
                           {"--help", &Options::help},
                           {"-h", &Options::help},
                           {"--fresh", &Options::fresh},
                           {"--window", &Options::window}};
// Every name here needs its branch in TakeValue: that chain ends in success, so a name without one
// would be accepted and its value dropped.
constexpr std::string_view kValued[] = {
    "--scene",  "--seconds",    "--seed",      "--record",  "--replay",
    "--fps",    "--screenshot", "--size",      "--state",   "--save-folder",
    "--script", "--assets",     "--ads",       "--store",   "--seeds",
    "--jobs",   "--clock",      "--sound-out", "--drawing", "--measure-from"};

// One option of kValued and its value; false with `error` set when the
// value is not what the option takes.
bool TakeValue(std::string_view a, std::string_view v, Options& o, std::string& error) {
    // Returns false so that a branch can set the error and leave in one statement.
    auto malformed = [&](const char* expected) {
        error = std::string(a) + ": expected " + expected + ", not " + Quoted(v);
        return false;
    };
    if (a == "--scene") {
        // An empty string in Options means "not given", so an empty name is refused rather than
        // passing for an option left out.
        if (v.empty()) return malformed("a scene name");
        o.scene = v;
    } else if (a == "--seconds") {
        if (!ParseNumber(v, o.seconds)) return malformed("a number of seconds");
        // The default of 10 looks like a typed 10; this mark lets a survey tell them apart and put
        // its own cap in place of the default.
        o.secondsGiven = true;
    } else if (a == "--seed") {
        // The seed is unsigned, so from_chars refuses a minus sign by itself.
        if (!ParseNumber(v, o.seed)) return malformed("a whole number from 0");
        // Tells TakeFromReplay to keep this seed instead of the recorded one.
        o.seedGiven = true;
    } else if (a == "--record") {
        o.record = v;
    } else if (a == "--replay") {
        o.replay = v;
    } else if (a == "--fps") {
        if (!ParseNumber(v, o.fps)) return malformed("a number of frames a second");
    } else if (a == "--screenshot") {
        o.screenshot = v;
    } else if (a == "--size") {
        if (!ParseSize(v, o.width, o.height)) return malformed("WIDTHxHEIGHT in pixels");
    } else if (a == "--state") {
        o.state = v;
    } else if (a == "--save-folder") {
        if (v.empty()) return malformed("a folder");
        o.saveFolder = v;
    } else if (a == "--script") {
        o.script = v;
    } else if (a == "--assets") {
        if (v.empty()) return malformed("a folder");
        o.assets = v;
    } else if (a == "--ads") {
        o.ads = v;
    } else if (a == "--store") {
        o.store = v;
    } else if (a == "--clock") {
        // Parsed here for the verdict alone. The text is what is kept, and it is parsed again when
        // the run starts.
        if (Moment m; !ParseMoment(v, m))
            return malformed(
                (std::string("a moment from 1970 to 2199 such as ") + kMomentExample).c_str());
        o.clock = v;
        o.clockGiven = true;
    } else if (a == "--sound-out") {
        if (v.empty()) return malformed("a file");
        o.soundOut = v;
    } else if (a == "--drawing") {
        // As with --clock, the parsed value is thrown away and the text kept.
        if (SdlRenderDevice::Drawing d; !SdlRenderDevice::ParseDrawing(v, d))
            return malformed((std::string("one of ") + SdlRenderDevice::kDrawingNames).c_str());
        o.drawing = v;
    } else if (a == "--measure-from") {
        if (!ParseNumber(v, o.measureFrom)) return malformed("a number of seconds");
        o.measureFromGiven = true;
    } else if (a == "--seeds") {
        // Checked here and not in CheckOptions because 0 stands for "not given" in Options: a
        // typed 0 has to be caught before it is taken for that.
        if (!ParseNumber(v, o.surveySeeds) || o.surveySeeds < 1 || o.surveySeeds > kMaxSeeds)
            return malformed("a whole number of seeds from 1 to 10000");
    } else if (a == "--jobs") {
        // Here 0 would mean one job per hardware thread, so a typed 0 is refused for the same
        // reason.
        if (!ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > kMaxJobs)
            return malformed("a whole number of runs at once from 1 to 256");
    }
    return true;
}

// What may go together: a survey sets up each play itself, a replay plays
// its recording's own run.
bool CheckCombination(int argc, Options& o, std::string& error) {
    if (o.survey) {
        // An option added to this test belongs in the message below as well, which is the user's
        // only list of them.
        if (!o.scene.empty() || !o.replay.empty() || !o.record.empty() || !o.script.empty() ||
            !o.screenshot.empty() || o.autopilot || !o.state.empty() || o.traceAllocs ||
            o.describeTypes || !o.saveFolder.empty() || o.clockGiven || o.window) {
            error =
                "--survey sets up each play itself: it takes no --scene, --replay, --record, "
                "--script, --screenshot, --autopilot, --state, --trace-allocs, --save-folder, "
                "--clock, --window or --describe-types";
            return false;
        }
        // Asking for help is let through without --seeds, so that --survey --help does not end in
        // this error.
        if (o.surveySeeds == 0 && !o.help) {
            error = "--survey needs --seeds N";
            return false;
        }
        // Replaces the ordinary default of 10 seconds with 900; a typed --seconds stays as the
        // cap.
        if (!o.secondsGiven) o.seconds = kSurveyCapSeconds;
        // Leaves before the next rule, which would refuse the --seeds a survey needs.
        return true;
    }
    // Nonzero means given, since TakeValue lets no 0 through.
    if (o.surveySeeds != 0 || o.jobs != 0) {
        error = "--seeds and --jobs go with --survey";
        return false;
    }
    // --seed and --clock are not refused, as TakeFromReplay honours them over the recording.
    if (!o.replay.empty() &&
        (o.autopilot || !o.record.empty() || !o.scene.empty() || !o.script.empty() || o.fresh)) {
        error =
            "--replay plays the recorded run's own scene, saved entries and input: "
            "it takes no --scene, --autopilot, --record, --script or --fresh";
        return false;
    }
    // The default of measureFrom is 1, so its value cannot show whether the option was typed; the
    // mark can.
    if (!o.window && (!o.drawing.empty() || o.measureFromGiven)) {
        error = "--drawing and --measure-from go with --window";
        return false;
    }
    // argc counts the arguments after the program's name, so 1 is --describe-types alone.
    if (o.describeTypes && argc != 1) {
        error = "--describe-types takes no other option";
        return false;
    }
    return true;
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    // Starts at 0 because argv holds no program name. A repeated option overwrites its earlier
    // value, and on failure o keeps what was read so far.
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (const auto* flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                            [&](const Flag& f) { return f.name == a; });
            flag != std::end(kFlags)) {
            o.*(flag->field) = true;
            continue;
        }
        if (a == "--survey") {
            o.survey = true;
            // The level list is optional: any argument that is no option.
            if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
                // Moving i on keeps the list from being read as an option next. "--survey A,B
                // --seeds 3" takes two levels; "--survey --seeds 3" leaves the list empty, which
                // means the levels of build.json.
                const std::string_view list = argv[++i];
                if (!SplitNames(list, o.surveyLevels)) {
                    error = "--survey: expected a comma list of scene names, not " + Quoted(list);
                    return false;
                }
            }
            continue;
        }
        // Tested before the missing value, so a misspelt last option is reported as unknown and
        // not as lacking a value.
        if (std::find(std::begin(kValued), std::end(kValued), a) == std::end(kValued)) {
            error = "unknown option " + Quoted(a);
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(a) + " needs a value";
            return false;
        }
        // The next argument is the value even when it starts with a dash: "--seconds -5" is read
        // as a number here and refused by CheckOptions.
        if (!TakeValue(a, argv[++i], o, error)) return false;
    }
    // Run after the whole line is read, so the order of the options makes no difference.
    return CheckCombination(argc, o, error);
}

void TakeFromReplay(const ReplayLog& log, Options& o) {
    // The scene, state, ads, store and frame rate are taken from the log even if they were typed,
    // because the recorded input and digests belong to them.
    o.scene = log.scene;
    o.state = log.state;
    o.ads = log.ads;
    o.store = log.store;
    if (!o.seedGiven) o.seed = log.seed;
    // The recorded text may be empty; StartingMoment then falls back to a fixed moment, so that
    // replays still agree with each other.
    if (!o.clockGiven) o.clock = log.clock;
    o.fps = log.fps;
    // 1800 frames at 60 a second give 30 seconds. The frame loop counts log.frames itself; this
    // figure is what CheckOptions measures against its limit.
    o.seconds = static_cast<double>(log.frames) / log.fps;
}

// The number tests are written as "not within range" because every comparison with NaN is false:
// the negated form refuses NaN, where a plain "below or above" test would let it pass.
bool CheckOptions(const Options& o, std::string& error) {
    // A day of play at most, and a frame rate a screen could have: the
    // frame count stays a small whole number.
    if (!(o.seconds > 0 && o.seconds <= kMaxSeconds)) {
        error = "--seconds: expected more than 0 and at most 86400 seconds";
    } else if (!(o.fps >= 1 && o.fps <= 1000)) {
        // At the limits a run has 86400 * 1000 = 86,400,000 frames. The lower bound also keeps 1 /
        // fps, the length of a frame, finite.
        error = "--fps: expected 1 to 1000 frames a second";
    } else if (o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192) {
        error = "--size: each side must be 16 to 8192 pixels";
    } else if (o.window && !(o.measureFrom >= 0 && o.measureFrom < o.seconds)) {
        // Some frames must be left to measure, so the default start of 1 needs a window run longer
        // than one second: "--window --seconds 1" is refused unless --measure-from is lowered.
        error = "--measure-from: expected from 0 to below the run's --seconds (1 unless given)";
    } else if (!o.state.empty() && o.state != "adventure" && o.state != "endless") {
        error = "--state: expected adventure or endless, not " + Quoted(o.state);
    } else if (HouseAds::Mode mode; !HouseAds::ParseMode(o.ads, mode)) {
        // ParseMode is called for its verdict; the run parses the name again when it sets the
        // adverts up.
        error = std::string("--ads: expected one of ") + HouseAds::kModeNames + ", not " +
                Quoted(o.ads);
    } else if (TestStore::Mode storeMode; !TestStore::ParseMode(o.store, storeMode)) {
        error = std::string("--store: expected one of ") + TestStore::kModeNames + ", not " +
                Quoted(o.store);
    } else {
        return true;
    }
    // Each failing branch sets its message and ends here, so the first failing test is the one
    // reported.
    return false;
}

bool CheckPaths(const Options& o, std::string& error) {
    if (!o.assets.empty()) {
        std::error_code ec;
        // The error_code form does not throw: a path that is missing or cannot be examined counts
        // as no folder.
        if (!std::filesystem::is_directory(o.assets, ec)) {
            error = "--assets: " + Quoted(o.assets) + " is not a folder";
            return false;
        }
    }
    // Pairs each option's name with a pointer to its path, so that the message can name the option
    // and no string is copied.
    for (const auto& [option, path] :
         {std::pair{"--record", &o.record}, std::pair{"--screenshot", &o.screenshot}}) {
        // An empty path means the file was not asked for.
        if (path->empty()) continue;
        // An empty answer means the path may be written; otherwise it is the reason, shown after
        // the option's name.
        if (const std::string why = RefusedOutputPath(*path); !why.empty()) {
            error = std::string(option) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace pg::sim
