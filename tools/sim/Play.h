#pragma once
// One headless run of a scene as the options ask: fixed frame time, seeded,
// optionally steered by the autopilot, recorded or checked against a replay.
// A run is a game of its own on the calling thread: runs on other threads
// at the same time play as each would alone.
#include <string>

#include "Options.h"
#include "Report.h"
#include "Script.h"

namespace pg {
struct ReplayLog;
}

namespace pg::sim {

// What every run in this process shares, set once before the first run
// starts and before any thread plays: the asset roots (the options' folder
// first), the engine's and the game's types and the offscreen drawing.
void SetUpProcess(const Options& o, const char* programPath);

// Plays the run and fills `out` while the game is still up. False with
// `error` set when the scene cannot be played, a replay diverges, a script's
// action cannot be done, or a file cannot be written. `log` is read only when
// the options replay; `script` may have no actions.
//
// The saved store: a replay's own entries, in memory; with --fresh an empty
// one in memory; otherwise the save folder's, as the game opens it, so what
// the run saves is there for the next run and the game.
bool Play(const Options& o, const ReplayLog& log, const Script& script, RunReport& out,
          std::string& error);

}  // namespace pg::sim
