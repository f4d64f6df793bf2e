/*
 * Runs argument lists through the simulator's command line in the order a run uses it:
 * ParseOptions fills an Options from the text, TakeFromReplay may then fill it from a recording,
 * and CheckOptions judges the result. Unreadable numbers, missing values and options that clash
 * must fail in the parse, while run lengths, frame rates, sizes and the state, ads and store names
 * must get through it and fail only in the check. Tests of faults look for a part of the message,
 * so wording around that part may change freely. A survey goes through the same parse and check,
 * with its own rules on which options may join it.
 */
#include <gtest/gtest.h>

#include "Options.h"
#include "Replay.h"

namespace pg::sim {
namespace {

// The list holds the options alone, with no program name in front, so ParseOptions has to read
// from index 0. An empty list gives a count of 0, and its data pointer may then be null.
bool Parse(std::vector<const char*> args, Options& o, std::string& error) {
    return ParseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(SimOptions, EveryOptionIsRead) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--scene",
                       "Level5",
                       "--seconds",
                       "2.5",
                       "--seed",
                       "18446744073709551615",
                       "--fps",
                       "30",
                       "--autopilot",
                       "--json",
                       "--trace-allocs",
                       "--state",
                       "endless",
                       "--screenshot",
                       "end.png",
                       "--size",
                       "1080x2400",
                       "--record",
                       "run.replay",
                       "--save-folder",
                       "saves",
                       "--help",
                       "--script",
                       "map.script",
                       "--fresh",
                       "--assets",
                       "fixtures",
                       "--ads",
                       "failshow",
                       "--store",
                       "decline",
                       "--clock",
                       "2026-03-01T10:00:00+02:00",
                       "--window",
                       "--drawing",
                       "gpu",
                       "--measure-from",
                       "2"},
                      o, error))
        << error;
    EXPECT_EQ(o.scene, "Level5");
    EXPECT_EQ(o.seconds, 2.5);
    // The largest 64-bit unsigned value: a seed read through a double or a signed type would not
    // come back the same.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.fps, 30);
    EXPECT_TRUE(o.autopilot && o.json && o.traceAllocs);
    EXPECT_EQ(o.state, "endless");
    EXPECT_EQ(o.screenshot, "end.png");
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 2400);
    EXPECT_EQ(o.record, "run.replay");
    EXPECT_EQ(o.saveFolder, "saves");
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.script, "map.script");
    EXPECT_TRUE(o.fresh);
    EXPECT_EQ(o.assets, "fixtures");
    EXPECT_EQ(o.ads, "failshow");
    EXPECT_EQ(o.store, "decline");
    EXPECT_EQ(o.clock, "2026-03-01T10:00:00+02:00");
    EXPECT_TRUE(o.clockGiven);
    EXPECT_TRUE(o.window);
    EXPECT_EQ(o.drawing, "gpu");
    EXPECT_EQ(o.measureFrom, 2);
    // The one switch left out of the line above, because --describe-types refuses company; it must
    // stay off when not asked for.
    EXPECT_FALSE(o.describeTypes);
    // The line passes the range check too, which ties some of its values together: --measure-from
    // 2 has to stay below --seconds 2.5, so shortening the run here would break this.
    EXPECT_TRUE(CheckOptions(o, error)) << error;
}

// A command line that ParseOptions itself must refuse, before any range check.
struct BadLine {
    std::vector<const char*> args;
    const char* error;  // what the message must say
};

TEST(SimOptions, UnknownMissingMalformedAndClashingOptionsAreNamed) {
    // A number has to use up its whole argument: 5s and 720x1280px fail on what trails. A seed of
    // -1 is refused, not wrapped round to a huge unsigned value. The --drawing and --measure-from
    // faults of form carry --window, as without it the message could be the one about going with a
    // window, which the last two cases expect.
    const std::vector<BadLine> cases = {
        {{"--scene", "Level1", "--bogus"}, "unknown option '--bogus'"},
        {{"Level1"}, "unknown option 'Level1'"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", ""}, "--scene: expected a scene name, not ''"},
        {{"--scene", "Demo", "--assets", ""}, "--assets: expected a folder, not ''"},
        {{"--scene", "Level1", "--seconds"}, "--seconds needs a value"},
        {{"--seconds", "ten"}, "--seconds: expected a number of seconds, not 'ten'"},
        {{"--seconds", "5s"}, "--seconds: expected a number of seconds, not '5s'"},
        {{"--seconds", ""}, "--seconds: expected a number of seconds, not ''"},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0, not '-1'"},
        {{"--seed", "1.5"}, "--seed: expected a whole number from 0, not '1.5'"},
        {{"--fps", "sixty"}, "--fps: expected a number of frames a second, not 'sixty'"},
        {{"--size", "720"}, "--size: expected WIDTHxHEIGHT in pixels, not '720'"},
        {{"--size", "720x1280px"}, "--size: expected WIDTHxHEIGHT in pixels, not '720x1280px'"},
        {{"--size", "x1280"}, "--size: expected WIDTHxHEIGHT in pixels, not 'x1280'"},
        {{"--size", "720x1280junk"}, "--size: expected WIDTHxHEIGHT in pixels"},
        {{"--seed", "abc"}, "--seed: expected a whole number from 0, not 'abc'"},
        {{"--seed", "-5"}, "--seed: expected a whole number from 0, not '-5'"},
        {{"--replay", "a.replay", "--autopilot"},
         "it takes no --scene, --autopilot, --record, --script or --fresh"},
        {{"--replay", "a.replay", "--scene", "Level1"}, "it takes no --scene"},
        {{"--replay", "a.replay", "--record", "b.replay"}, "it takes no --scene"},
        // A replay's input and store are its own.
        {{"--replay", "a.replay", "--script", "a.script"}, "it takes no --scene"},
        {{"--replay", "a.replay", "--fresh"}, "it takes no --scene"},
        {{"--script"}, "--script needs a value"},
        {{"--describe-types", "--json"}, "--describe-types takes no other option"},
        {{"--save-folder"}, "--save-folder needs a value"},
        {{"--save-folder", ""}, "--save-folder: expected a folder, not ''"},
        {{"--window", "--drawing", "opengl"},
         "--drawing: expected one of auto, gpu, software, not 'opengl'"},
        {{"--window", "--measure-from", "soon"},
         "--measure-from: expected a number of seconds, not 'soon'"},
        // Only a window's run has a drawing to choose and CPU time to count.
        {{"--drawing", "gpu"}, "--drawing and --measure-from go with --window"},
        {{"--measure-from", "2"}, "--drawing and --measure-from go with --window"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.error);
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error));
        // The text is searched for, not compared whole, so a case may give only the telling part,
        // such as "it takes no --scene" out of a longer list.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The same options go through two steps here: Parse must accept each line, even nan or an unknown
// ads name, and CheckOptions gives the verdict. Checking later lets values that came from a
// recording meet the same limits as typed ones.
TEST(SimOptions, ValuesOutOfRangeAreRefusedOnceAReplayIsIn) {
    struct Case {
        std::vector<const char*> args;
        const char* error;  // empty: accepted
    };
    // The accepted cases mark limits that are themselves allowed: 86400 seconds, and sides of 16
    // and 8192 pixels, where 15 and 8193 fail. Measuring from 5 in a 5 second run is refused, so
    // the start must lie strictly before the end. A window's run of 0.5 seconds fails on
    // --measure-from although none is given, because the default start does not fit inside it; the
    // same length without a window passes.
    const std::vector<Case> cases = {
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "1e30"}, "--seconds"},
        {{"--seconds", "86400"}, ""},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "1e-9"}, "--fps"},
        {{"--fps", "nan"}, "--fps"},
        {{"--fps", "1e9"}, "--fps"},
        {{"--size", "15x1280"}, "--size"},
        {{"--size", "720x8193"}, "--size"},
        {{"--size", "16x8192"}, ""},
        {{"--state", "story"}, "--state: expected adventure or endless, not 'story'"},
        {{"--state", "adventure"}, ""},
        {{"--ads", "Normal"},
         "--ads: expected one of normal, nofill, failshow, slow, closeearly, not 'Normal'"},
        {{"--ads", "closeearly"}, ""},
        {{"--store", "uninitialized"},
         "--store: expected one of normal, decline, cancel, uninitialised, not 'uninitialized'"},
        {{"--store", "uninitialised"}, ""},
        // A window's count starts inside the run.
        {{"--window", "--seconds", "5", "--measure-from", "5"}, "--measure-from"},
        {{"--window", "--seconds", "5", "--measure-from", "-1"}, "--measure-from"},
        {{"--window", "--seconds", "5", "--measure-from", "4.5"}, ""},
        {{"--window", "--seconds", "0.5"}, "--measure-from"},
        {{"--seconds", "0.5"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // The last case has no arguments, and taking args[0] of an empty vector would be
        // undefined.
        SCOPED_TRACE(c.args.empty() ? "no options" : c.args[0]);
        Options o;
        std::string error;
        ASSERT_TRUE(Parse(c.args, o, error)) << error;
        // An empty expected message means the options must pass, so the result is compared with
        // that, and the message is looked at only for a refusal.
        EXPECT_EQ(CheckOptions(o, error), *c.error == '\0');
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(SimOptions, AReplayStartsWhereItsRunDidUnlessASeedOrClockIsGiven) {
    ReplayLog log;
    log.clock = "2026-03-01T10:00:00.000+02:00";
    log.scene = "Level5";
    log.state = "adventure";
    log.ads = "nofill";
    log.store = "cancel";
    log.seed = 7;
    log.fps = 30;
    log.frames = 90;
    // The second pass gives both a seed and a clock, so the flag stands for the two of them.
    for (const bool seedGiven : {false, true}) {
        Options o;
        std::string error;
        if (seedGiven) {
            ASSERT_TRUE(
                Parse({"--replay", "a.replay", "--seed", "99", "--clock", "2027-01-01T00:00:00Z"},
                      o, error));
        } else {
            ASSERT_TRUE(Parse({"--replay", "a.replay"}, o, error));
        }
        // Has to follow the parse: it fills in the recording's values but leaves a seed or clock
        // from the command line alone, which it can only tell once the line has been read.
        TakeFromReplay(log, o);
        EXPECT_EQ(o.scene, "Level5");
        EXPECT_EQ(o.state, "adventure");
        EXPECT_EQ(o.ads, "nofill");
        EXPECT_EQ(o.store, "cancel");
        EXPECT_EQ(o.seed, seedGiven ? 99u : 7u);
        EXPECT_EQ(o.clock, seedGiven ? "2027-01-01T00:00:00Z" : log.clock);
        EXPECT_EQ(o.fps, 30);
        // The length comes from the recording's frames and rate: 90 frames at 30 a second make 3
        // seconds.
        EXPECT_EQ(o.seconds, 3);
    }
}

TEST(SimOptions, ASurveyReadsItsLevelsSeedsAndCap) {
    // What a survey's line must leave in the options; jobs is 0 when --jobs is not given, though 0
    // is refused as a typed value.
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> levels;
        int seeds, jobs;
        double seconds;
        bool json;
    };
    // The level list after --survey is optional: when another option follows directly, as in the
    // first case, no levels are named and the list stays empty. The third case puts --seeds first
    // to show that order does not matter. Without --seconds the length is kSurveyCapSeconds, not
    // the usual default.
    const std::vector<Case> cases = {
        {{"--survey", "--seeds", "10"}, {}, 10, 0, kSurveyCapSeconds, false},
        {{"--survey", "Level1,Level2,Endless", "--seeds", "2", "--json"},
         {"Level1", "Level2", "Endless"},
         2,
         0,
         kSurveyCapSeconds,
         true},
        {{"--seeds", "3", "--survey", "Level5", "--jobs", "4", "--seconds", "120"},
         {"Level5"},
         3,
         4,
         120,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        Options o;
        std::string error;
        ASSERT_TRUE(Parse(c.args, o, error)) << error;
        EXPECT_TRUE(o.survey);
        EXPECT_EQ(o.surveyLevels, c.levels);
        EXPECT_EQ(o.surveySeeds, c.seeds);
        EXPECT_EQ(o.jobs, c.jobs);
        EXPECT_EQ(o.seconds, c.seconds);
        EXPECT_EQ(o.json, c.json);
        EXPECT_TRUE(CheckOptions(o, error)) << error;
    }
}

TEST(SimOptions, ASurveysFaultsAreNamed) {
    // The limits on --seeds and --jobs are enforced in the parse, unlike those on --seconds or
    // --fps. An empty name in the level list is a fault wherever it falls, between two commas or
    // after the last. The final two cases turn the rule round: both options need a survey.
    const std::vector<BadLine> cases = {
        {{"--survey"}, "--survey needs --seeds N"},
        {{"--survey", "Level1"}, "--survey needs --seeds N"},
        {{"--survey", "Level1,,Level2", "--seeds", "2"},
         "--survey: expected a comma list of scene names, not 'Level1,,Level2'"},
        {{"--survey", "Level1,", "--seeds", "2"}, "not 'Level1,'"},
        {{"--survey", "--seeds", "0"},
         "--seeds: expected a whole number of seeds from 1 to 10000, not '0'"},
        {{"--survey", "--seeds", "ten"}, "--seeds: expected a whole number of seeds"},
        {{"--survey", "--seeds", "10001"}, "--seeds: expected a whole number of seeds"},
        {{"--survey", "--seeds"}, "--seeds needs a value"},
        {{"--survey", "--seeds", "2", "--jobs", "0"},
         "--jobs: expected a whole number of runs at once from 1 to 256, not '0'"},
        {{"--survey", "--seeds", "2", "--autopilot"},
         "--survey sets up each play itself: it takes no --scene"},
        {{"--survey", "--seeds", "2", "--scene", "Level1"}, "--survey sets up each play itself"},
        {{"--survey", "--seeds", "2", "--state", "endless"}, "--survey sets up each play itself"},
        {{"--survey", "--seeds", "2", "--replay", "a.replay"}, "--survey sets up each play"},
        {{"--survey", "--seeds", "2", "--record", "a.replay"}, "--survey sets up each play"},
        {{"--survey", "--seeds", "2", "--window"}, "--survey sets up each play"},
        {{"--scene", "Level1", "--seeds", "2"}, "--seeds and --jobs go with --survey"},
        {{"--scene", "Level1", "--jobs", "2"}, "--seeds and --jobs go with --survey"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.error);
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The cap is held to the same range as any run's length.
    Options o;
    std::string error;
    // Zero must get through the parse, or the check below would have nothing to refuse.
    ASSERT_TRUE(Parse({"--survey", "--seeds", "1", "--seconds", "0"}, o, error)) << error;
    EXPECT_FALSE(CheckOptions(o, error));
    EXPECT_NE(error.find("--seconds"), std::string::npos) << error;
}

}  // namespace
}  // namespace pg::sim
