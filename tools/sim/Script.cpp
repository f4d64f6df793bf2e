/*
 * Reads timed actions from text and plays them into the headless back end as one finger and a back
 * key. Parsing refuses a time earlier than the one before it, and Step and WantsPointer rely on
 * that order to walk on from next_ and stop at the first action still ahead. Step, called with
 * rising frame numbers, first moves or lifts the finger already down and then starts what has come
 * due, with Begin turning an action into a gesture in window pixels. Failures come back as false
 * with a message naming the script file.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/app/CheckoutOverlay.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/services/InAppStore.h"
#include "platform/store/FileSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace pg::sim {
namespace {

// '\r' counts as a blank so that a file with CRLF line ends parses: it would otherwise stick to
// the last word of each line.
constexpr std::string_view kBlanks = " \t\r";
// No run lasts longer (the simulator's --seconds at most), so no time in a
// script may either.
constexpr double kMaxSeconds = 24 * 3600;
constexpr const char* kActions = "(tap, click, back or drag)";

// The words are views into `line`, not copies. ParseScript depends on this when it works out a
// click's name from their addresses.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;) {
        // The last word has no blank after it, so the search gives npos. Clamping to the size also
        // makes the next search start at the end, find nothing and stop the loop.
        const size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// The whole word as a finite number, or false.
bool ParseReal(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    // `at == end` refuses trailing text such as "1.5s". from_chars also accepts "inf" and "nan",
    // which isfinite turns away.
    return ec == std::errc() && at == end && !text.empty() && std::isfinite(out);
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

}  // namespace

// After a failure `out` still holds the actions read before the bad line, so it is complete only
// when this returns true. An empty text is a valid script with no actions.
bool ParseScript(std::string_view text, const std::string& file, Script& out, std::string& error) {
    out.file = file;
    out.actions.clear();
    int lineNumber = 0;
    std::string_view previousTime;
    // `<=` lets a last line without a newline, or an empty one, go through. `start = end + 1` then
    // passes the size and ends the loop.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // This cuts before the words are split, so a button name cannot hold a '#'.
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = file + ":" + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        ScriptAction a;
        a.line = lineNumber;
        if (!ParseReal(w[0], a.at) || a.at < 0 || a.at > kMaxSeconds)
            return fail("expected a time in seconds from 0 to 86400, not " + Quoted(w[0]));
        // Equal times are allowed and play in file order within one frame, such as a back followed
        // by a tap.
        if (!out.actions.empty() && a.at < out.actions.back().at)
            return fail("the time " + std::string(w[0]) + " is before the previous action's " +
                        std::string(previousTime));
        previousTime = w[0];
        if (w.size() < 2) return fail(std::string("expected an action after the time ") + kActions);
        const std::string_view verb = w[1];
        // The action's numbers, all of them or the first bad one named.
        auto numbers = [&](size_t count, const char* usage, double* to) {
            // The two extra words are the time and the verb.
            if (w.size() != count + 2) return fail(std::string(verb) + " takes " + usage);
            for (size_t i = 0; i < count; ++i)
                if (!ParseReal(w[i + 2], to[i]))
                    return fail(std::string(verb) + ": expected a number, not " + Quoted(w[i + 2]));
            return true;
        };
        if (verb == "tap") {
            double v[2];
            if (!numbers(2, "X Y", v)) return false;
            a.kind = ScriptAction::Kind::Tap;
            a.from = {v[0], v[1]};
        } else if (verb == "click") {
            if (w.size() < 3) return fail("click takes a button's object name");
            // The name is the rest of the line: object names may hold spaces.
            const size_t from = static_cast<size_t>(w[2].data() - line.data());
            const size_t to = static_cast<size_t>(w.back().data() + w.back().size() - line.data());
            a.kind = ScriptAction::Kind::Click;
            a.name = line.substr(from, to - from);
        } else if (verb == "back") {
            if (w.size() != 2) return fail("back takes nothing after it");
            a.kind = ScriptAction::Kind::Back;
        } else if (verb == "drag") {
            double v[5];
            if (!numbers(5, "X Y X2 Y2 SECONDS", v)) return false;
            if (v[4] <= 0 || v[4] > kMaxSeconds)
                return fail("drag: expected a time above 0 and at most 86400 seconds, not " +
                            Quoted(w[6]));
            a.kind = ScriptAction::Kind::Drag;
            a.from = {v[0], v[1]};
            a.to = {v[2], v[3]};
            a.seconds = v[4];
        } else {
            return fail("unknown action " + Quoted(verb) + " " + kActions);
        }
        out.actions.push_back(std::move(a));
    }
    return true;
}

bool ReadScript(const std::string& path, Script& out, std::string& error) {
    constexpr size_t kMaxScriptBytes = 4u << 20;
    std::vector<std::uint8_t> bytes;
    switch (RealFileSystem::Instance().ReadFile(path, kMaxScriptBytes, bytes)) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::TooLarge:
            error = path + ": larger than a script can be";
            return false;
        case ReadStatus::NotRegular:
            error = path + ": not a regular file";
            return false;
        default:
            error = path + ": cannot be read";
            return false;
    }
    return ParseScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       path, out, error);
}

bool CheckScriptFits(const Script& script, double runSeconds, std::string& error) {
    for (const ScriptAction& a : script.actions) {
        // `seconds` stays 0 for all but a drag, so `ends` is then the action's own time. In a run
        // of 10 s, a drag at 9 lasting 2 ends at 11 and is refused, while one ending at exactly 10
        // fits.
        const double ends = a.at + a.seconds;
        if (ends <= runSeconds) continue;
        error = script.file + ":" + std::to_string(a.line) + ": " +
                (a.at > runSeconds ? "this action comes at " : "this drag ends at ") +
                Seconds(ends) + " s, after the run's end at " + Seconds(runSeconds) + " s";
        return false;
    }
    return true;
}

glm::vec2 CanvasToScreen(glm::vec2 canvas, glm::ivec2 output) {
    ScreenState screen;
    screen.width = output.x;
    screen.height = output.y;
    const Viewport vp = screen.GameViewport();
    // Scaling comes first and the play area's corner is added after, so canvas (0, 0) lands on
    // that corner and not on the window's.
    return glm::vec2(vp.x, vp.y) + canvas * screen.CanvasScale();
}

// The script is held by reference and must outlive the player. Unplayed also hands out pointers
// into it.
ScriptPlayer::ScriptPlayer(const Script& script, double fps) : script_(script), fps_(fps) {}

long ScriptPlayer::FrameOf(double seconds) const {
    // Rounds to the nearest frame: at 60 frames a second, 0.51 s is 30.6 and becomes frame 31.
    return std::lround(seconds * fps_);
}

bool ScriptPlayer::WantsPointer(long frame) const {
    // Only Step clears `active`, so the frame is compared too. That keeps the answer right when
    // this is asked before Step in the frame after the release.
    if (gesture_.active && frame <= gesture_.up) return true;
    // From the frame before its press: a lift and a press in one frame
    // would read as a click where the new finger lands.
    for (size_t i = next_; i < script_.actions.size(); ++i) {
        const ScriptAction& a = script_.actions[i];
        // A tap due in frame 30 is answered with true from frame 29. Times never go back, so
        // nothing after this action can be nearer.
        if (FrameOf(a.at) > frame + 1) break;
        if (a.kind != ScriptAction::Kind::Back) return true;
    }
    return false;
}

bool ScriptPlayer::Step(long frame, Engine& engine, HeadlessBackend& backend, std::string& error) {
    // A gesture holds the finger up to its release frame, that one included:
    // a press in it would make a release and a press in one frame.
    if (gesture_.active && frame > gesture_.up) gesture_.active = false;
    if (gesture_.active && frame > gesture_.down) {
        if (frame == gesture_.up) {
            backend.PointerUp(gesture_.to);
        } else {
            // The finger reaches the end point one frame before the release. A drag pressed in
            // frame 60 with 30 frames of travel has up = 91, so k runs from 1/30 in frame 61 to 1
            // in frame 90. A tap never gets here, as the frame after its press is its release, so
            // the divisor is not zero.
            const float k = static_cast<float>(frame - gesture_.down) /
                            static_cast<float>(gesture_.up - 1 - gesture_.down);
            backend.PointerMove(gesture_.from + (gesture_.to - gesture_.from) * k);
        }
    }
    // Returning false leaves next_ on the action that failed, so Unplayed still points at it.
    for (; next_ < script_.actions.size() && FrameOf(script_.actions[next_].at) <= frame; ++next_) {
        const ScriptAction& a = script_.actions[next_];
        if (a.kind == ScriptAction::Kind::Back) {
            backend.Back();
            continue;
        }
        // This holds in the release frame too: a tap pressed in frame 30 lifts in 31, and the next
        // press is accepted from 32.
        if (gesture_.active) {
            error = script_.file + ":" + std::to_string(a.line) + ": the finger of line " +
                    std::to_string(gesture_.line) + " is still down";
            return false;
        }
        // Begin must come before PointerDown, since it fills the gesture whose start is pressed. A
        // click's button is looked up only now, so it is pressed where it stands in this frame.
        if (!Begin(a, frame, engine, backend.OutputSize(), error)) return false;
        backend.PointerDown(gesture_.from);
    }
    return true;
}

// Builds the gesture aside and stores it only at the end, so a click that finds no button leaves
// gesture_ as it was.
bool ScriptPlayer::Begin(const ScriptAction& a, long frame, Engine& engine, glm::ivec2 output,
                         std::string& error) {
    Gesture g;
    g.active = true;
    g.line = a.line;
    g.down = frame;
    g.up = frame + 1;
    // BUY and CANCEL mean the checkout only while it covers the screen. At other times they are
    // looked up like any other object name.
    const bool checkout = a.kind == ScriptAction::Kind::Click &&
                          (a.name == "BUY" || a.name == "CANCEL") &&
                          engine.Get<InAppStore>().Covering();
    if (checkout) {
        // The test store's checkout is drawn by the runtime, not the UI.
        ScreenState screen = CurrentScreen();
        screen.width = output.x;
        screen.height = output.y;
        const ClipRect r = a.name == "BUY" ? CheckoutOverlay::BuyRect(screen)
                                           : CheckoutOverlay::CancelRect(screen);
        // The rectangle's y counts down from the top and the pointer's up from the bottom, so y is
        // flipped. With an output 1280 high, y 800 and h 100 give 1280 - 800 - 50 = 430.
        const glm::vec2 centre{
            static_cast<float>(r.x) + static_cast<float>(r.w) / 2,
            static_cast<float>(output.y) - static_cast<float>(r.y) - static_cast<float>(r.h) / 2};
        g.from = g.to = centre;
    } else if (a.kind == ScriptAction::Kind::Click) {
        const GameObject* found = nullptr;
        for (const auto& o : engine.Objects()) {
            if (o->IsTemplate() || o->IsDestroyed() || !o->activeInHierarchy() || o->name != a.name)
                continue;
            // An object with the right name but no enabled button does not end the search, so a
            // later one of the same name can still match.
            if (const Button* b = o->GetComponent<Button>(); b && b->enabled()) {
                found = o.get();
                break;
            }
        }
        if (!found) {
            error = script_.file + ":" + std::to_string(a.line) +
                    ": click: no active button named " + Quoted(a.name);
            return false;
        }
        const UiNode node = ResolveNode(*found);
        g.from = g.to = CanvasToScreen(node.xf.Apply(node.rect.centre()), output);
    } else {
        g.from = CanvasToScreen(a.from, output);
        g.to = a.kind == ScriptAction::Kind::Drag ? CanvasToScreen(a.to, output) : g.from;
        // At least one frame of travel is kept, and the release comes a frame after it. A drag too
        // short to round to a frame still presses, moves and lifts in three successive frames.
        if (a.kind == ScriptAction::Kind::Drag) g.up = frame + std::max(1L, FrameOf(a.seconds)) + 1;
    }
    gesture_ = g;
    return true;
}

}  // namespace pg::sim
