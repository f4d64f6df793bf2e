// The survey's pieces that decide what it prints: which levels it plays,
// how each play is set up, how plays are counted, and the two forms.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Survey.h"

namespace pg::sim {
namespace {

// A name counts when it is "Level" followed by a number from 1 up: Level0, Level3x, LevelSkeleton
// and bare Level all drop out. Endless stands before Level10 in this build yet must come out last.
TEST(Survey, PlaysTheNumberedLevelsInBuildOrderThenEndless) {
    const std::vector<std::string> build = {"Boot",   "Main",          "Level1",  "Map_Level",
                                            "Level2", "Endless",       "Level10", "Level",
                                            "Level0", "LevelSkeleton", "Level3x", "Demo"};
    EXPECT_EQ(DefaultSurveyLevels(build),
              (std::vector<std::string>{"Level1", "Level2", "Level10", "Endless"}));
    // Endless is listed only when the build has it.
    EXPECT_EQ(DefaultSurveyLevels({"Boot", "Level1"}), (std::vector<std::string>{"Level1"}));
}

TEST(Survey, EachPlayIsAFreshRunInItsLevelsModeOnTheSurveysTerms) {
    Options o;
    o.survey = true;
    o.surveySeeds = 10;
    o.jobs = 4;
    o.seconds = 120;
    o.fps = 30;
    o.ads = "slow";
    o.store = "decline";  // not the survey's to pass on
    o.width = 100;
    o.assets = "extra";
    // Every option set above differs from its default, so one copied or dropped by mistake shows
    // up below.
    const Options level = PlayOptions(o, "Level3", 7, true);
    const Options plain;
    EXPECT_EQ(level.scene, "Level3");
    EXPECT_EQ(level.state, "adventure");
    EXPECT_EQ(level.seed, 7u);
    EXPECT_TRUE(level.autopilot);
    EXPECT_TRUE(level.fresh) << "a play leaves the save folder alone";
    EXPECT_EQ(level.seconds, 120);
    EXPECT_EQ(level.fps, 30);
    EXPECT_EQ(level.ads, "slow");
    EXPECT_EQ(level.assets, "extra");
    // Compared with a default Options, so the check holds if the default itself changes.
    EXPECT_EQ(level.store, plain.store);
    EXPECT_EQ(level.width, plain.width);
    EXPECT_FALSE(level.survey) << "a play is no survey of its own";
    EXPECT_EQ(level.jobs, 0);
    std::string error;
    // The result must also pass the check made on options as a whole, not just match field by
    // field.
    EXPECT_TRUE(CheckOptions(level, error)) << error;

    const Options endless = PlayOptions(o, "Endless", 1, false);
    EXPECT_EQ(endless.state, "endless");
    EXPECT_FALSE(endless.autopilot);
}

TEST(Survey, CountsWinsAndAveragesOnlyTheAutopilotsWonPlays) {
    const std::vector<PlayResult> autopilot = {
        {true, 30, 3000}, {false, 80, 900}, {true, 50, 5000}, {false, 900, 100}};
    const std::vector<PlayResult> idle = {
        {false, 9, 0}, {true, 40, 200}, {false, 900, 0}, {false, 3, 0}};
    // Won seconds average the two wins, (30 + 50) / 2 = 40, while the score averages all four
    // plays, 9000 / 4 = 2250.
    const SurveyRow row = Tally("Level2", autopilot, idle);
    EXPECT_EQ(row.level, "Level2");
    EXPECT_EQ(row.seeds, 4);
    EXPECT_EQ(row.autopilotWins, 2);
    EXPECT_EQ(row.idleWins, 1);
    // Stops the test here if there is no mean, since the next line dereferences it.
    ASSERT_TRUE(row.meanWonSeconds);
    EXPECT_DOUBLE_EQ(*row.meanWonSeconds, 40);
    EXPECT_DOUBLE_EQ(row.meanScore, 2250);

    const SurveyRow lost = Tally("Level9", {{false, 60, 700}}, {{true, 20, 0}});
    EXPECT_EQ(lost.autopilotWins, 0);
    EXPECT_EQ(lost.idleWins, 1);
    EXPECT_FALSE(lost.meanWonSeconds) << "an idle win is no length of the autopilot's";
}

std::vector<SurveyRow> Rows() {
    // 31.25 and 2400.5 are exact in binary and lie halfway at the table's precision, so they print
    // as 31.2 and 2400, ties going to the even digit; JSON keeps them whole.
    SurveyRow won{"Level1", 10, 10, 2, 31.25, 2400.5};
    SurveyRow lost{"Endless", 10, 0, 0, std::nullopt, 800};
    return {won, lost};
}

TEST(Survey, JsonIsOneLineWithTheFieldsInOrderAndNullForNoWin) {
    // Compared as text because parsing would lose the field order; a plain nlohmann::json object
    // sorts its keys, which would put autopilot_wins before level.
    EXPECT_EQ(SurveyJson(Rows()),
              "{\"levels\":[{\"level\":\"Level1\",\"seeds\":10,\"autopilot_wins\":10,"
              "\"idle_wins\":2,\"mean_won_seconds\":31.25,\"mean_score\":2400.5},"
              "{\"level\":\"Endless\",\"seeds\":10,\"autopilot_wins\":0,\"idle_wins\":0,"
              "\"mean_won_seconds\":null,\"mean_score\":800.0}]}\n");
    EXPECT_EQ(SurveyJson({}), "{\"levels\":[]}\n");
    EXPECT_TRUE(nlohmann::json::accept(SurveyJson(Rows())));
}

TEST(Survey, TableHasAHeaderAndALineALevel) {
    // Spacing is part of the expectation: numbers end under the end of their heading, and a
    // missing mean is a dash.
    EXPECT_EQ(SurveyTable(Rows()),
              "level      seeds  autopilot wins  idle wins  mean won s  mean score\n"
              "Level1        10              10          2        31.2        2400\n"
              "Endless       10               0          0           -         800\n");
}

}  // namespace
}  // namespace pg::sim
