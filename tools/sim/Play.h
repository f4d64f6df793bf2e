#pragma once
// One headless run of a scene as the options ask: fixed frame time, seeded,
// optionally steered by the autopilot, recorded or checked against a replay.
#include <string>

#include "Options.h"
#include "Report.h"

namespace pg {
struct ReplayLog;
}

namespace pg::sim {

// Plays the run and fills `out` while the game is still up. False with
// `error` set when the scene cannot be played, a replay diverges, or a
// file cannot be written. `log` is read only when the options replay.
bool Play(const Options& o, const ReplayLog& log, const char* programPath, RunReport& out,
          std::string& error);

}  // namespace pg::sim
