#pragma once
// The survey: each level played on a row of seeds, once by the autopilot and
// once with no input, and what came of it per level. The plays run on a pool
// of threads in this one process, each a game of its own on its thread's
// engine, and each comes out as it would alone.
#include <optional>
#include <string>
#include <vector>

#include "Options.h"

namespace pg::sim {

// What one play left to count.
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

// The options of one play: a fresh run of the level, in its mode, on the
// survey's seconds, frame rate, adverts and assets; all else as a plain run.
Options PlayOptions(const Options& o, const std::string& level, int seed, bool autopilot);

// One level's line from its plays, seed by seed.
SurveyRow Tally(const std::string& level, const std::vector<PlayResult>& autopilot,
                const std::vector<PlayResult>& idle);

// The survey as one line of JSON: {"levels": [{"level": ..., ...}, ...]}.
std::string SurveyJson(const std::vector<SurveyRow>& rows);
// The survey as a table for a person, one line a level.
std::string SurveyTable(const std::vector<SurveyRow>& rows);

// Plays the survey the options ask for, on --jobs threads (default one per
// hardware thread), after SetUpProcess. False with `error` naming a level
// that is not in the build list or a play that failed (its level, seed and
// why).
bool RunSurvey(const Options& o, std::vector<SurveyRow>& out, std::string& error);

}  // namespace pg::sim
