#pragma once
// Scripted input: a file of timed screen actions the simulator plays as a
// player's finger and back key would.
//
//   # comment; blank lines are skipped, and '#' ends any line
//   SECONDS tap X Y                 press and release at a canvas point
//   SECONDS click NAME              press and release on the centre of the
//                                   first active button named NAME; BUY and
//                                   CANCEL answer the test store's checkout
//                                   while it is up
//   SECONDS back                    the back key (Escape)
//   SECONDS drag X Y X2 Y2 SECONDS  press, move there over the time, release
//
// SECONDS are real seconds from the start of the run (the frame count over
// the frame rate), not game time: a screen that stops the game's clock with
// time scale 0 is still driven on time. Times go forwards line by line. X and
// Y are canvas units as the UI lays out: 720 across, y up from the bottom of
// the play area (its height follows the window's shape: 1280 at 9:16).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace pg {
class Engine;
class HeadlessBackend;
}  // namespace pg

namespace pg::sim {

struct ScriptAction {
    enum class Kind { Tap, Click, Back, Drag };
    Kind kind = Kind::Tap;
    double at = 0;         // real seconds from the start
    glm::vec2 from{0, 0};  // canvas units: tap, drag's start
    glm::vec2 to{0, 0};    // drag's end
    double seconds = 0;    // drag's length
    std::string name;      // click's object name
    int line = 0;          // in the file, from 1
};

struct Script {
    std::string file;  // as named on the command line, for messages
    std::vector<ScriptAction> actions;
};

// Reads a script's text. False with `error` as "FILE:LINE: what is wrong".
bool ParseScript(std::string_view text, const std::string& file, Script& out, std::string& error);
// Reads and parses a script file.
bool ReadScript(const std::string& path, Script& out, std::string& error);
// False with `error` naming the file and line of the first action that
// begins, or whose drag ends, after a run of `runSeconds`.
bool CheckScriptFits(const Script& script, double runSeconds, std::string& error);

// Where a canvas point lies in window pixels (origin bottom-left) on an
// output of this size, letterbox included.
glm::vec2 CanvasToScreen(glm::vec2 canvas, glm::ivec2 output);

// Plays a script into the back end's input, one frame at a time.
class ScriptPlayer {
  public:
    ScriptPlayer(const Script& script, double fps);

    // Injects what the script does in this frame; call before the frame
    // runs. False with `error` naming the line when an action cannot be
    // done now (no such button, the finger already down).
    bool Step(long frame, Engine& engine, HeadlessBackend& backend, std::string& error);
    // The script's finger is down or goes down this frame: the autopilot
    // keeps its own off the screen meanwhile.
    bool WantsPointer(long frame) const;
    // The first action not yet begun, or null: the run ended before it.
    const ScriptAction* Unplayed() const {
        return next_ < script_.actions.size() ? &script_.actions[next_] : nullptr;
    }

  private:
    struct Gesture {
        bool active = false;
        int line = 0;
        long down = 0, up = 0;           // frames of the press and of the release
        glm::vec2 from{0, 0}, to{0, 0};  // window pixels
    };
    long FrameOf(double seconds) const;
    bool Begin(const ScriptAction& a, long frame, Engine& engine, glm::ivec2 output,
               std::string& error);

    const Script& script_;
    double fps_;
    size_t next_ = 0;
    Gesture gesture_;
};

}  // namespace pg::sim
