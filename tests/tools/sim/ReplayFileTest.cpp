// A recording's own values are checked as it is read: a fault names the
// file and its field, never an option the replay would fill in from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Options.h"
#include "Replay.h"

namespace pg {
namespace {

TEST(ReplayFile, AFaultyFieldIsNamedByFileAndPointer) {
    struct Case {
        const char* field;  // replaces the whole field of a good recording
        const char* error;  // after "FILE: "
    };
    const Case cases[] = {
        {R"("frames": 0)", "/frames: expected an integer from 1 to 5184000"},
        {R"("frames": -5)", "/frames: expected an integer from 1 to 5184000"},
        {R"("fps": 0)", "/fps: expected a number from 1 to 1000"},
        {R"("scene": "")", "/scene: expected a scene name"},
        {R"("state": "heroic")", "/state: expected \"adventure\", \"endless\" or \"\""},
        {R"("ads": "sometimes")",
         "/ads: expected one of normal, nofill, failshow, slow, closeearly"},
        {R"("store": "refund")", "/store: expected one of normal, decline, cancel, uninitialised"},
    };
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "pg_faulty.replay";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string fields[] = {R"("scene": "Level1")", R"("state": "adventure")",
                                R"("ads": "normal")",   R"("store": "normal")",
                                R"("seed": 1)",         R"("fps": 60)",
                                R"("frames": 10)"};
        const std::string name = std::string(c.field).substr(0, std::string(c.field).find(':'));
        for (std::string& f : fields)
            if (f.starts_with(name + ":")) f = c.field;
        std::string text = "{";
        for (const std::string& f : fields) text += f + ", ";
        text += R"("input": [], "digests": []})";
        std::ofstream(file) << text;

        ReplayLog log;
        std::string error;
        EXPECT_FALSE(log.Read(file.string(), error));
        EXPECT_EQ(error, file.string() + ": " + c.error);
    }
    std::filesystem::remove(file);
}

// A good recording fills in the run's options, which then pass their checks.
TEST(ReplayFile, AGoodRecordingsValuesPassTheOptionsChecks) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "pg_good.replay";
    std::ofstream(file) << R"({"scene": "Level1", "state": "", "seed": 3, "fps": 30,
        "frames": 1, "input": [], "digests": []})";
    ReplayLog log;
    std::string error;
    ASSERT_TRUE(log.Read(file.string(), error)) << error;
    sim::Options o;
    sim::TakeFromReplay(log, o);
    EXPECT_TRUE(sim::CheckOptions(o, error)) << error;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace pg
