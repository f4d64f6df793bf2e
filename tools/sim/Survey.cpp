/*
 * Plays the chosen levels many times over on several threads and boils the results down to one row
 * a level, printed as JSON or as a table. RunSurvey checks the level names against the build list
 * and lays out every play as a task before a worker starts. Workers claim tasks through an atomic
 * counter and write only to the task they claimed. After the join the results are gathered in task
 * order, so the rows do not depend on which worker finished first.
 */
#include "Survey.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "Play.h"
#include "Replay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"

namespace pg::sim {
namespace {

constexpr const char* kEndless = "Endless";

// The whole name has to match: "Level10" does, while "Level0", "Level01" and "Level1b" do not.
bool IsNumberedLevel(const std::string& name) {
    static const std::regex level("Level[1-9][0-9]*");
    return std::regex_match(name, level);
}

}  // namespace

std::vector<std::string> DefaultSurveyLevels(const std::vector<std::string>& buildScenes) {
    std::vector<std::string> levels;
    for (const std::string& s : buildScenes)
        if (IsNumberedLevel(s)) levels.push_back(s);
    if (std::find(buildScenes.begin(), buildScenes.end(), kEndless) != buildScenes.end())
        levels.emplace_back(kEndless);
    return levels;
}

// Starts from default options and copies over only what is set here. An option that should also
// reach the survey's plays has to be added to this list.
Options PlayOptions(const Options& o, const std::string& level, int seed, bool autopilot) {
    Options play;
    play.scene = level;
    play.state = level == kEndless ? "endless" : "adventure";
    play.seed = static_cast<uint64_t>(seed);
    play.seedGiven = true;
    play.seconds = o.seconds;
    play.secondsGiven = true;
    play.fps = o.fps;
    play.ads = o.ads;
    play.assets = o.assets;
    play.fresh = true;
    play.autopilot = autopilot;
    return play;
}

// The seed count and both means come from the autopilot's plays. The idle ones add only their
// wins.
SurveyRow Tally(const std::string& level, const std::vector<PlayResult>& autopilot,
                const std::vector<PlayResult>& idle) {
    SurveyRow row;
    row.level = level;
    row.seeds = static_cast<int>(autopilot.size());
    double wonSeconds = 0, score = 0;
    for (const PlayResult& p : autopilot) {
        row.autopilotWins += p.won;
        if (p.won) wonSeconds += p.seconds;
        score += p.score;
    }
    for (const PlayResult& p : idle) row.idleWins += p.won;
    // Without a win the mean stays unset, which also avoids dividing by zero. Wins at 40 and 60 s
    // plus one loss give 50 here, while the mean score is taken over all three plays.
    if (row.autopilotWins > 0) row.meanWonSeconds = wonSeconds / row.autopilotWins;
    if (!autopilot.empty()) row.meanScore = score / static_cast<double>(autopilot.size());
    return row;
}

std::string SurveyJson(const std::vector<SurveyRow>& rows) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const SurveyRow& r : rows) {
        nlohmann::ordered_json l;
        l["level"] = r.level;
        l["seeds"] = r.seeds;
        l["autopilot_wins"] = r.autopilotWins;
        l["idle_wins"] = r.idleWins;
        // A level without a win gets null, so a reader cannot take it for a win in 0 seconds.
        l["mean_won_seconds"] =
            r.meanWonSeconds ? nlohmann::ordered_json(*r.meanWonSeconds) : nullptr;
        l["mean_score"] = r.meanScore;
        levels.push_back(std::move(l));
    }
    nlohmann::ordered_json j;
    j["levels"] = std::move(levels);
    return j.dump() + "\n";
}

std::string SurveyTable(const std::vector<SurveyRow>& rows) {
    std::string out = "level      seeds  autopilot wins  idle wins  mean won s  mean score\n";
    char line[160];
    for (const SurveyRow& r : rows) {
        char won[32] = "-";
        if (r.meanWonSeconds) std::snprintf(won, sizeof won, "%.1f", *r.meanWonSeconds);
        std::snprintf(line, sizeof line, "%-10s %5d  %14d  %9d  %10s  %10.0f\n", r.level.c_str(),
                      r.seeds, r.autopilotWins, r.idleWins, won, r.meanScore);
        out += line;
    }
    return out;
}

bool RunSurvey(const Options& o, std::vector<SurveyRow>& out, std::string& error) {
    std::vector<std::string> buildScenes;
    try {
        // This engine serves only to read the build list and is gone before the plays begin.
        Engine engine;
        LoadBuildList(engine);
        buildScenes = engine.scenes.buildScenes;
    } catch (const DataError& e) {
        error = e.what();
        return false;
    }
    const std::vector<std::string> levels =
        o.surveyLevels.empty() ? DefaultSurveyLevels(buildScenes) : o.surveyLevels;
    for (const std::string& level : levels) {
        if (std::find(buildScenes.begin(), buildScenes.end(), level) == buildScenes.end()) {
            error = "--survey: no scene '" + level + "' in scenes/build.json";
            return false;
        }
    }
    if (levels.empty()) {
        error = "--survey: scenes/build.json lists no level";
        return false;
    }
    // Plays in order: level by level, seed by seed, the autopilot's first.
    struct Task {
        // An index into `levels`, by which the results are grouped at the end.
        size_t level;
        int seed;
        bool autopilot;
        PlayResult result;
        bool ok = false;
        std::string failure;
    };
    // Filled completely before the workers start: they hold references into it, which growth would
    // break.
    std::vector<Task> tasks;
    for (size_t l = 0; l < levels.size(); ++l)
        for (int seed = 1; seed <= o.surveySeeds; ++seed)
            for (const bool autopilot : {true, false}) tasks.push_back({l, seed, autopilot, {}});
    // Each play is a game of its own on its worker's engine; a worker plays
    // one after another.
    std::atomic<size_t> next{0};
    auto work = [&] {
        const ReplayLog noReplay{};
        const Script noScript{};
        // fetch_add hands each index to one worker only, and a worker stops when its index is past
        // the end.
        for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            Task& t = tasks[i];
            RunReport report;
            t.ok = Play(PlayOptions(o, levels[t.level], t.seed, t.autopilot), noReplay, noScript,
                        report, t.failure);
            // A failed play keeps its message in its task and does not stop the others. It is
            // reported after all have run.
            if (t.ok)
                t.result = {report.outcome.value == "victory",
                            static_cast<double>(report.outcome.time), report.outcome.score};
        }
    };
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of one.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs = std::min(
        tasks.size(), static_cast<size_t>(o.jobs > 0 ? o.jobs : static_cast<int>(hardware)));
    // What a play says as it goes is the same for every seed, and hundreds
    // of plays would bury a warning in it.
    const auto level = DeviceLog().level();
    DeviceLog().set_level(spdlog::level::warn);
    std::vector<std::thread> workers;
    // Counting starts at 1 because the calling thread works as well: 8 jobs start 7 threads.
    for (size_t k = 1; k < jobs; ++k) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();
    // Restored only after the join, so that no play is still logging at the old level.
    DeviceLog().set_level(level);

    out.clear();
    for (size_t l = 0; l < levels.size(); ++l) {
        std::vector<PlayResult> autopilot, idle;
        for (const Task& t : tasks) {
            if (t.level != l) continue;
            // The first failure in task order is the one named, whichever happened first. `out`
            // then holds only the levels before it.
            if (!t.ok) {
                error = levels[l] + " seed " + std::to_string(t.seed) +
                        (t.autopilot ? " (autopilot)" : " (no input)") + ": " + t.failure;
                return false;
            }
            (t.autopilot ? autopilot : idle).push_back(t.result);
        }
        out.push_back(Tally(levels[l], autopilot, idle));
    }
    return true;
}

}  // namespace pg::sim
