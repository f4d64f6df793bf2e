#include "Survey.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonReader.h"
#include "platform/data/SceneLoader.h"

extern char** environ;

namespace pg::sim {
namespace {

constexpr const char* kEndless = "Endless";

bool IsNumberedLevel(const std::string& name) {
    static const std::regex level("Level[1-9][0-9]*");
    return std::regex_match(name, level);
}

// Runs the program with `args`, its standard output and error together into
// `output`. False when it could not be started or did not exit with 0.
bool RunChild(const std::string& program, const std::vector<std::string>& args,
              std::string& output) {
    output.clear();
    int fds[2];
    // Close-on-exec, so a play started beside this one holds no copy of the
    // pipe and its end is seen when this play exits.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        output = "cannot make a pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (started != 0) {
        close(fds[0]);
        output = "cannot start " + program;
        return false;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        output.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    return std::string(text);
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

std::vector<std::string> PlayArguments(const Options& o, const std::string& level, int seed,
                                       bool autopilot) {
    char seconds[32], fps[32];
    std::snprintf(seconds, sizeof seconds, "%.17g", o.seconds);
    std::snprintf(fps, sizeof fps, "%.17g", o.fps);
    std::vector<std::string> args = {"--scene",   level,
                                     "--state",   level == kEndless ? "endless" : "adventure",
                                     "--seed",    std::to_string(seed),
                                     "--seconds", seconds,
                                     "--fps",     fps,
                                     "--ads",     o.ads,
                                     "--fresh",   "--json"};
    if (autopilot) args.emplace_back("--autopilot");
    if (!o.assets.empty()) {
        args.emplace_back("--assets");
        args.push_back(o.assets);
    }
    return args;
}

bool ReadPlayResult(std::string_view output, PlayResult& out, std::string& error) {
    // Log lines may come before the report; the report is the last object.
    std::string_view line;
    for (size_t end = output.size(); end > 0 && line.empty();) {
        const size_t from = output.rfind('\n', end - 1);
        const size_t begin = from == std::string_view::npos ? 0 : from + 1;
        const std::string_view l = output.substr(begin, end - begin);
        if (!l.empty() && l.front() == '{') line = l;
        if (begin == 0) break;
        end = begin - 1;
    }
    if (line.empty()) {
        error = "no report in the run's output";
        return false;
    }
    // Through the checked reader: a fault names the field and what it lacks.
    const std::string file = "the run's report";
    PlayResult read;
    if (!TryRead(
            [&] {
                const nlohmann::json doc = ParseDataFile(line, file);
                JsonObject j(JsonValue(doc, file));
                read.won = j.Required("outcome").String() == "victory";
                read.seconds = j.Required("time").Number(0);
                read.score = j.Required("score").Integer<int>();
            },
            error))
        return false;
    out = read;
    return true;
}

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

bool RunSurvey(const Options& o, const std::string& programPath, std::vector<SurveyRow>& out,
               std::string& error) {
    std::vector<std::string> roots = Assets::DefaultRoots(programPath);
    if (!o.assets.empty()) roots.insert(roots.begin(), o.assets);
    Assets::SetRoots(std::move(roots));
    std::vector<std::string> buildScenes;
    try {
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
        size_t level;
        int seed;
        bool autopilot;
        PlayResult result;
        bool ok = false;
        std::string failure;
    };
    std::vector<Task> tasks;
    for (size_t l = 0; l < levels.size(); ++l)
        for (int seed = 1; seed <= o.surveySeeds; ++seed)
            for (const bool autopilot : {true, false}) tasks.push_back({l, seed, autopilot, {}});
    std::atomic<size_t> next{0};
    auto work = [&] {
        std::string output;
        for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            Task& t = tasks[i];
            const auto args = PlayArguments(o, levels[t.level], t.seed, t.autopilot);
            if (!RunChild(programPath, args, output)) {
                t.failure = Trimmed(output);
                continue;
            }
            t.ok = ReadPlayResult(output, t.result, t.failure);
        }
    };
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs = std::min(
        tasks.size(), static_cast<size_t>(o.jobs > 0 ? o.jobs : static_cast<int>(hardware)));
    std::vector<std::thread> workers;
    for (size_t k = 1; k < jobs; ++k) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();

    out.clear();
    for (size_t l = 0; l < levels.size(); ++l) {
        std::vector<PlayResult> autopilot, idle;
        for (const Task& t : tasks) {
            if (t.level != l) continue;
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
