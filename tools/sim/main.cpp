// plumeguard-sim: plays a scene headless for a number of game seconds with a
// fixed frame time and seed, and reports what happened; surveys the levels;
// or prints the type reference.
#include <cstdio>
#include <string>

#include "Options.h"
#include "Play.h"
#include "RegisterGame.h"
#include "Replay.h"
#include "Report.h"
#include "Script.h"
#include "Survey.h"
#include "TypeReference.h"
#include "platform/app/RegisterPlatform.h"
#include "platform/core/TypeRegistry.h"

namespace {

// Status 2 marks a refused command line. The failures that main prints itself return 1.
int Usage(const std::string& error) {
    std::fprintf(stderr, "plumeguard-sim: %s\n%s", error.c_str(), pg::sim::UsageText());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    pg::sim::Options o;
    std::string error;
    if (!pg::sim::ParseOptions(argc - 1, argv + 1, o, error)) return Usage(error);
    // Help and the type reference are answered before the options are checked, so they need no
    // valid run.
    if (o.help) {
        std::fputs(pg::sim::UsageText(), stdout);
        return 0;
    }
    if (o.describeTypes) {
        // Types::All() lists what has been registered, so both registrations have to come first.
        pg::RegisterPlatformTypes();
        pg::RegisterGameTypes();
        std::fputs(pg::sim::DescribeTypes(pg::Types::All()).c_str(), stdout);
        return 0;
    }
    // A survey ends inside this branch, so no replay or script file is read for it.
    if (o.survey) {
        if (!pg::sim::CheckOptions(o, error) || !pg::sim::CheckPaths(o, error)) return Usage(error);
        pg::sim::SetUpProcess(o, argv[0]);
        std::vector<pg::sim::SurveyRow> rows;
        if (!pg::sim::RunSurvey(o, rows, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::fputs((o.json ? pg::sim::SurveyJson(rows) : pg::sim::SurveyTable(rows)).c_str(),
                   stdout);
        return 0;
    }
    // Stays empty without a replay, and Play is given it either way.
    pg::ReplayLog log;
    if (!o.replay.empty()) {
        if (!log.Read(o.replay, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Has to come before the checks below, so that they see the options as the replay leaves
        // them.
        pg::sim::TakeFromReplay(log, o);
    }
    if (!pg::sim::CheckOptions(o, error)) return Usage(error);
    if (!pg::sim::CheckPaths(o, error)) {
        std::fprintf(stderr, "plumeguard-sim: %s\n", error.c_str());
        return 1;
    }
    pg::sim::Script script;
    // Read only once the options are settled, because the script's times are checked against the
    // run's final length.
    if (!o.script.empty() && (!pg::sim::ReadScript(o.script, script, error) ||
                              !pg::sim::CheckScriptFits(script, o.seconds, error))) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    pg::sim::SetUpProcess(o, argv[0]);
    pg::sim::RunReport report;
    if (!pg::sim::Play(o, log, script, report, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Only the result goes to stdout and errors go to stderr, so a script can read the JSON
    // unmixed.
    std::fputs((o.json ? pg::sim::JsonReport(report) : pg::sim::TextReport(report)).c_str(),
               stdout);
    return 0;
}
