// Two games at once, one a thread, on different levels: each plays as it
// does alone. The kept recordings of Level1 and Level5 replay side by side;
// each must match every digest it recorded (the clock, both random streams,
// the saved store and every object in play with its fields, checked every
// half second) and end with the report it gives when replayed alone. State
// one engine shared with the other (a random stream, the gold, the score,
// the scene, a pool's objects, the current engine itself) would change what
// one of them sees, and so a digest.
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>

#include "Options.h"
#include "Play.h"
#include "Replay.h"
#include "Report.h"
#include "Script.h"

namespace pg::sim {
namespace {

struct Replayed {
    bool ok = false;
    std::string error;
    RunReport report;
};

Replayed Replay(const std::string& file) {
    Replayed r;
    ReplayLog log;
    if (!log.Read(file, r.error)) return r;
    Options o;
    o.replay = file;
    TakeFromReplay(log, o);
    r.ok = Play(o, log, Script{}, r.report, r.error);
    return r;
}

void ExpectSameEnd(const RunReport& alone, const RunReport& beside) {
    EXPECT_EQ(beside.scene, alone.scene);
    EXPECT_EQ(beside.frames, alone.frames);
    EXPECT_EQ(beside.gameSeconds, alone.gameSeconds);
    EXPECT_EQ(beside.objects, alone.objects);
    EXPECT_EQ(beside.outcome.value, alone.outcome.value);
    EXPECT_EQ(beside.outcome.score, alone.outcome.score);
    EXPECT_EQ(beside.outcome.coins, alone.outcome.coins);
    EXPECT_EQ(beside.outcome.time, alone.outcome.time);
    EXPECT_EQ(beside.outcome.wave, alone.outcome.wave);
    EXPECT_EQ(beside.state, alone.state);
    EXPECT_EQ(beside.gold, alone.gold);
    EXPECT_EQ(beside.saved, alone.saved);
}

TEST(EnginesOnThreads, TwoLevelsPlayedSideBySideEachPlayAsAlone) {
    Options setUp;
    setUp.assets = PG_ASSETS_DIR;
    SetUpProcess(setUp, "");
    const std::string files[] = {PG_TEST_DIR "/replays/level1.replay",
                                 PG_TEST_DIR "/replays/level5.replay"};
    Replayed alone[2], beside[2];
    for (int i = 0; i < 2; ++i) {
        alone[i] = Replay(files[i]);
        ASSERT_TRUE(alone[i].ok) << files[i] << ": " << alone[i].error;
    }
    // The two start together and play through the whole of the shorter run
    // at once.
    std::latch start(2);
    auto play = [&](int i) {
        start.arrive_and_wait();
        beside[i] = Replay(files[i]);
    };
    std::thread first(play, 0), second(play, 1);
    first.join();
    second.join();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(files[i]);
        ASSERT_TRUE(beside[i].ok) << beside[i].error;
        EXPECT_TRUE(beside[i].report.replayed);
        ExpectSameEnd(alone[i].report, beside[i].report);
    }
}

}  // namespace
}  // namespace pg::sim
