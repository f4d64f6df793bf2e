// The two report forms are read by scripts and by the simulator's CTest
// cases; their exact form is pinned here.
#include <gtest/gtest.h>

#include "Report.h"

namespace pg::sim {
namespace {

// One finished run shared by the tests, each of which changes its own copy. The expected strings
// below repeat these figures, so a change here has to be made there too.
RunReport Sample() {
    RunReport r;
    r.scene = "Level1";
    r.seed = 2;
    r.frames = 1757;
    // Written out in full by the JSON form: 1757 / 60 is 29.28333333333333..., and the differing
    // last digits must survive.
    r.gameSeconds = 29.28333333333295;
    r.msPerFrame = 0.00612345;
    r.allocsPerFrame = 0.08027380211574363;
    r.allocatingFrames = 7;
    r.playFrames = 1607;
    r.objects = 89;
    // Filled by position: value, score, coins, time, wave.
    r.outcome = {"victory", 2000, 16, 28, 3};
    r.state = "adventure";
    r.gold = 340;
    // The quotes inside the name make the JSON form escape a saved string.
    r.saved = {{"GOLD", 340}, {"Name", std::string("Ace \"1\"")}};
    return r;
}

TEST(SimReport, JsonHoldsEveryFigureInKeyOrderAndMarksAMatchedReplay) {
    RunReport r = Sample();
    const std::string played =
        "{\"allocating_frames\":7,\"allocs_per_frame\":0.08027380211574363,\"coins\":16,"
        "\"frames\":1757,\"game_seconds\":29.28333333333295,\"gold\":340,"
        "\"ms_per_frame\":0.00612345,\"objects\":89,\"outcome\":\"victory\",\"play_frames\":1607,"
        "\"saved\":{\"GOLD\":340,\"Name\":\"Ace \\\"1\\\"\"},\"scene\":\"Level1\","
        "\"score\":2000,\"seed\":2,\"state\":\"adventure\",\"time\":28,\"wave\":3}\n";
    EXPECT_EQ(JsonReport(r), played);
    r.replayed = true;
    // The same text but for the replay key, which sorts between play_frames and saved.
    const std::string replayed =
        "{\"allocating_frames\":7,\"allocs_per_frame\":0.08027380211574363,\"coins\":16,"
        "\"frames\":1757,\"game_seconds\":29.28333333333295,\"gold\":340,"
        "\"ms_per_frame\":0.00612345,\"objects\":89,\"outcome\":\"victory\",\"play_frames\":1607,"
        "\"replay\":\"match\",\"saved\":{\"GOLD\":340,\"Name\":\"Ace "
        "\\\"1\\\"\"},\"scene\":\"Level1\",\"score\":2000,\"seed\":2,\"state\":\"adventure\","
        "\"time\":28,"
        "\"wave\":3}\n";
    EXPECT_EQ(JsonReport(r), replayed);
}

// The sample leaves the window figures unset, and the other tests expect no trace of them. Once
// set, their keys come last, as window_ sorts after wave.
TEST(SimReport, AWindowsRunAddsItsFramesAndTheirCpuTime) {
    RunReport r = Sample();
    r.shownFrames = 600;
    r.shownCpuMsPerFrame = 1.256;
    const std::string json = JsonReport(r);
    EXPECT_NE(json.find("\"wave\":3,\"window_cpu_ms_per_frame\":1.256,\"window_frames\":600}"),
              std::string::npos)
        << json;
    // The text form rounds to two places, 1.256 to 1.26, where the JSON keeps the figure whole.
    EXPECT_EQ(TextReport(r),
              "scene Level1: 1757 frames, 0.0061 ms/frame, 0.08 allocs/frame, 89 objects, "
              "outcome victory; in a window 600 frames, 1.26 ms CPU a frame\n");
}

TEST(SimReport, TextIsOneRoundedLine) {
    RunReport r = Sample();
    // Rounded from the sample: 0.00612345 becomes 0.0061 and 0.0802... becomes 0.08.
    const std::string rest =
        ": 1757 frames, 0.0061 ms/frame, 0.08 allocs/frame, 89 objects, outcome victory\n";
    EXPECT_EQ(TextReport(r), "scene Level1" + rest);
    r.scene = std::string(300, 's');  // longer than any fixed buffer would guess
    EXPECT_EQ(TextReport(r), "scene " + r.scene + rest);
}

}  // namespace
}  // namespace pg::sim
