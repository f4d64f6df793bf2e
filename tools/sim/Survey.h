#pragma once
// The survey: each level played on a row of seeds, once by the autopilot and
// once with no input, and what came of it per level. Every play is a run of
// its own in a child process: the game keeps its level state, tracker and
// camera in statics, so two engines cannot share a process at once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Options.h"

namespace pg::sim {

// What one play left to count, read off its run's JSON report.
struct PlayResult {
    bool won = false;
    double seconds = 0;  // the level's clock, whole seconds of game time
    int score = 0;
};

// One level's line of the survey.
struct SurveyRow {
    std::string level;
    int seeds = 0;
    int autopilotWins = 0;
    int idleWins = 0;
    std::optional<double> meanWonSeconds;  // the autopilot's won plays; none without a win
    double meanScore = 0;                  // over the autopilot's plays
};

// The levels a survey plays when none are named: every "LevelN" of the build
// list in its order, then "Endless" when it is listed.
std::vector<std::string> DefaultSurveyLevels(const std::vector<std::string>& buildScenes);

// The arguments of one play's run (after the program's name).
std::vector<std::string> PlayArguments(const Options& o, const std::string& level, int seed,
                                       bool autopilot);

// Reads a run's output: its last line that is a JSON object is its report.
// False with `error` saying what is missing.
bool ReadPlayResult(std::string_view output, PlayResult& out, std::string& error);

// One level's line from its plays, seed by seed.
SurveyRow Tally(const std::string& level, const std::vector<PlayResult>& autopilot,
                const std::vector<PlayResult>& idle);

// The survey as one line of JSON: {"levels": [{"level": ..., ...}, ...]}.
std::string SurveyJson(const std::vector<SurveyRow>& rows);
// The survey as a table for a person, one line a level.
std::string SurveyTable(const std::vector<SurveyRow>& rows);

// Plays the survey the options ask for, `programPath` being this program,
// which each play runs again. False with `error` naming a level that is not
// in the build list or a play that failed (its level, seed and output).
bool RunSurvey(const Options& o, const std::string& programPath, std::vector<SurveyRow>& out,
               std::string& error);

}  // namespace pg::sim
