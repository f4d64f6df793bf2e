// The survey's pieces that decide what it prints: which levels it plays,
// how a run's report is read, how plays are counted, and the two forms.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Survey.h"

namespace pg::sim {
namespace {

TEST(Survey, PlaysTheNumberedLevelsInBuildOrderThenEndless) {
    const std::vector<std::string> build = {"Boot",   "Main",          "Level1",  "Map_Level",
                                            "Level2", "Endless",       "Level10", "Level",
                                            "Level0", "LevelSkeleton", "Level3x", "Demo"};
    EXPECT_EQ(DefaultSurveyLevels(build),
              (std::vector<std::string>{"Level1", "Level2", "Level10", "Endless"}));
    EXPECT_EQ(DefaultSurveyLevels({"Boot", "Level1"}), (std::vector<std::string>{"Level1"}));
}

TEST(Survey, EachPlayIsAFreshRunInItsLevelsMode) {
    Options o;
    o.seconds = 900;
    o.fps = 60;
    o.assets = "extra";
    const auto level = PlayArguments(o, "Level3", 7, true);
    const std::vector<std::string> wanted = {
        "--scene",   "Level3", "--state",     "adventure", "--seed", "7",
        "--seconds", "900",    "--fps",       "60",        "--ads",  "normal",
        "--fresh",   "--json", "--autopilot", "--assets",  "extra"};
    EXPECT_EQ(level, wanted);
    o.assets.clear();
    const auto endless = PlayArguments(o, "Endless", 1, false);
    EXPECT_EQ(endless[3], "endless");
    EXPECT_EQ(std::count(endless.begin(), endless.end(), "--autopilot"), 0);
    EXPECT_EQ(std::count(endless.begin(), endless.end(), "--assets"), 0);
}

TEST(Survey, ARunsReportIsItsLastJsonLine) {
    struct Case {
        const char* output;
        bool ok;
        bool won;
        double seconds;
        int score;
        const char* error;
    };
    const Case cases[] = {
        {"{\"outcome\":\"victory\",\"score\":2400,\"time\":31}\n", true, true, 31, 2400, ""},
        {"warn: a log line\n{\"outcome\":\"defeat\",\"score\":500,\"time\":12}\n", true, false, 12,
         500, ""},
        {"{\"outcome\":\"victory\",\"score\":1,\"time\":1}\n{\"outcome\":\"none\",\"score\":90,"
         "\"time\":900}",
         true, false, 900, 90, ""},
        {"", false, false, 0, 0, "no report"},
        {"scene Level1: 10 frames\n", false, false, 0, 0, "no report"},
        {"{\"outcome\":\"victory\",\"score\":", false, false, 0, 0, "the run's report: line 1"},
        {"{\"outcome\":\"victory\",\"time\":3}\n", false, false, 0, 0,
         "the run's report: missing key 'score'"},
        {"{\"outcome\":1,\"score\":1,\"time\":3}\n", false, false, 0, 0,
         "the run's report: /outcome: expected a string"},
        {"{\"outcome\":\"victory\",\"score\":1.5,\"time\":3}\n", false, false, 0, 0,
         "/score: expected an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        PlayResult r;
        std::string error;
        ASSERT_EQ(ReadPlayResult(c.output, r, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(r.won, c.won);
            EXPECT_EQ(r.seconds, c.seconds);
            EXPECT_EQ(r.score, c.score);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(Survey, CountsWinsAndAveragesOnlyTheAutopilotsWonPlays) {
    const std::vector<PlayResult> autopilot = {
        {true, 30, 3000}, {false, 80, 900}, {true, 50, 5000}, {false, 900, 100}};
    const std::vector<PlayResult> idle = {
        {false, 9, 0}, {true, 40, 200}, {false, 900, 0}, {false, 3, 0}};
    const SurveyRow row = Tally("Level2", autopilot, idle);
    EXPECT_EQ(row.level, "Level2");
    EXPECT_EQ(row.seeds, 4);
    EXPECT_EQ(row.autopilotWins, 2);
    EXPECT_EQ(row.idleWins, 1);
    ASSERT_TRUE(row.meanWonSeconds);
    EXPECT_DOUBLE_EQ(*row.meanWonSeconds, 40);
    EXPECT_DOUBLE_EQ(row.meanScore, 2250);

    const SurveyRow lost = Tally("Level9", {{false, 60, 700}}, {{true, 20, 0}});
    EXPECT_EQ(lost.autopilotWins, 0);
    EXPECT_EQ(lost.idleWins, 1);
    EXPECT_FALSE(lost.meanWonSeconds) << "an idle win is no length of the autopilot's";
}

std::vector<SurveyRow> Rows() {
    SurveyRow won{"Level1", 10, 10, 2, 31.25, 2400.5};
    SurveyRow lost{"Endless", 10, 0, 0, std::nullopt, 800};
    return {won, lost};
}

TEST(Survey, JsonIsOneLineWithTheFieldsInOrderAndNullForNoWin) {
    EXPECT_EQ(SurveyJson(Rows()),
              "{\"levels\":[{\"level\":\"Level1\",\"seeds\":10,\"autopilot_wins\":10,"
              "\"idle_wins\":2,\"mean_won_seconds\":31.25,\"mean_score\":2400.5},"
              "{\"level\":\"Endless\",\"seeds\":10,\"autopilot_wins\":0,\"idle_wins\":0,"
              "\"mean_won_seconds\":null,\"mean_score\":800.0}]}\n");
    EXPECT_EQ(SurveyJson({}), "{\"levels\":[]}\n");
    EXPECT_TRUE(nlohmann::json::accept(SurveyJson(Rows())));
}

TEST(Survey, TableHasAHeaderAndALineALevel) {
    EXPECT_EQ(SurveyTable(Rows()),
              "level      seeds  autopilot wins  idle wins  mean won s  mean score\n"
              "Level1        10              10          2        31.2        2400\n"
              "Endless       10               0          0           -         800\n");
}

}  // namespace
}  // namespace pg::sim
