/*
 * Runs Generate on a scratch folder of recipes and checks which clips it renders again. The
 * fixture writes one shared patch file and two clips; each test then changes a recipe, the
 * patches, the tool id or an output and reads the report. Tests about changes call Generate once
 * beforehand, because a later run is judged against the outputs the earlier one left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "synth/Generate.h"

namespace pg::synth {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates missing folders and replaces existing content. The temporary stream is closed at the end
// of the statement, so the text is on disk before Generate reads it.
void WriteAll(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A scratch recipe folder with a shared patch and two clips that use it.
class GenerateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests of this fixture do not share files even
        // when run in parallel.
        root_ = fs::temp_directory_path() /
                ("pg_synth_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since old outputs would change the
        // counts.
        fs::remove_all(root_);
        options_.in = root_ / "audio";
        options_.out = root_ / "out";
        options_.toolId = "tool-a";
        WriteAll(options_.in / "patches.json", R"({"type": "patches", "patches": {
            "beep": {"layers": [{"wave": "square", "env": {"decay": 0.05, "sustain": 0}}]}}})");
        WriteAll(options_.in / "sfx" / "One.json", Clip("A5"));
        WriteAll(options_.in / "sfx" / "Two.json", Clip("C6"));
    }
    void TearDown() override { fs::remove_all(root_); }

    // The note is the sole difference between clips, so passing another one is the smallest edit
    // that changes a recipe.
    static std::string Clip(const std::string& note) {
        return R"({"type": "effect", "events": [{"patch": "beep", "note": ")" + note + R"("}]})";
    }

    fs::path root_;
    GenerateOptions options_;
};

TEST_F(GenerateTest, RendersOnlyWhatChanged) {
    auto first = Generate(options_);
    ASSERT_TRUE(first.errors.empty()) << first.errors[0];
    EXPECT_EQ(first.written, 2);
    EXPECT_TRUE(fs::exists(options_.out / "One.wav"));
    EXPECT_TRUE(fs::exists(options_.out / "One.wav.hash"));

    auto again = Generate(options_);
    EXPECT_EQ(again.written, 0);
    EXPECT_EQ(again.upToDate, 2);

    WriteAll(options_.in / "sfx" / "Two.json", Clip("D6"));
    auto edited = Generate(options_);
    EXPECT_EQ(edited.writtenNames, std::vector<std::string>{"Two"});

    // The recipe and the .hash file are untouched here: a missing WAV alone must be enough to
    // render the clip again.
    fs::remove(options_.out / "One.wav");
    EXPECT_EQ(Generate(options_).writtenNames, std::vector<std::string>{"One"});
}

TEST_F(GenerateTest, SharedPatchesAndNewToolRenderEverything) {
    Generate(options_);
    WriteAll(options_.in / "patches.json", R"({"type": "patches", "patches": {
        "beep": {"layers": [{"wave": "saw", "env": {"decay": 0.05, "sustain": 0}}]}}})");
    EXPECT_EQ(Generate(options_).written, 2);
    // No input file changes this time; the new tool id by itself must make both clips stale.
    options_.toolId = "tool-b";
    EXPECT_EQ(Generate(options_).written, 2);
}

TEST_F(GenerateTest, BrokenRecipeIsReportedAndNothingIsWritten) {
    Generate(options_);
    const std::string before = ReadAll(options_.out / "One.wav");
    // This edit is valid and would normally cause a render. It must be held back because the other
    // recipe is broken, so an error in one clip stops the writing of both.
    WriteAll(options_.in / "sfx" / "One.json", Clip("C7"));
    WriteAll(options_.in / "sfx" / "Two.json",
             R"({"type": "effect", "events": [{"patch": "beep", "volume": 2}]})");
    auto report = Generate(options_);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("sfx/Two.json"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find("/events/0/volume"), std::string::npos) << report.errors[0];
    EXPECT_EQ(report.written, 0);
    EXPECT_EQ(ReadAll(options_.out / "One.wav"), before);
}

TEST_F(GenerateTest, TwoRecipesForOneClipAreAnError) {
    // SetUp already wrote sfx/One.json. The folder is not part of a clip's name, so both recipes
    // claim the output One.wav.
    WriteAll(options_.in / "music" / "One.json", Clip("E5"));
    auto report = Generate(options_);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("\"One\""), std::string::npos) << report.errors[0];
}

}  // namespace
}  // namespace pg::synth
