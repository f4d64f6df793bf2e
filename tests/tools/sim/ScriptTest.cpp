// Scripted screen input: the file format, where a canvas point lands on
// every screen shape, the events each action becomes frame by frame, and
// clicks and the back key reaching a real scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Autopilot.h"
#include "RegisterGame.h"
#include "Script.h"
#include "gamebase/SaveKeys.h"
#include "platform/app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Assets.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

namespace pg::sim {
namespace {

using Kind = ScriptAction::Kind;

TEST(SimScript, ReadsEachActionSkippingCommentsAndBlankLines) {
    // Mixes in what editors leave behind: a CRLF ending, a tab, leading spaces and a line of
    // blanks. If the carriage return were not dropped, it would stick to the 640 and spoil the
    // number.
    const char* text =
        "# a whole-line comment\n"
        "\n"
        "0 tap 360 640\r\n"
        "  0.25\ttap -10 1600.5   # trailing comment\n"
        "0.25 click Next\n"
        "1 click Main Camera\n"
        "1.5 back\n"
        "2 drag 100 200 300 400 0.75\n"
        "   \n";
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript(text, "loop.script", s, error)) << error;
    EXPECT_EQ(s.file, "loop.script");
    ASSERT_EQ(s.actions.size(), 6u);
    const auto& a = s.actions;
    EXPECT_EQ(a[0].kind, Kind::Tap);
    EXPECT_EQ(a[0].at, 0);
    EXPECT_EQ(a[0].from, glm::vec2(360, 640));
    EXPECT_EQ(a[0].line, 3);
    // The next action has the same time. Equal times are allowed; a time that goes backwards is
    // refused.
    EXPECT_EQ(a[1].at, 0.25);
    EXPECT_EQ(a[1].from, glm::vec2(-10, 1600.5f));
    EXPECT_EQ(a[1].line, 4);
    EXPECT_EQ(a[2].kind, Kind::Click);
    EXPECT_EQ(a[2].name, "Next");
    // A name is the rest of the line, spaces inside it kept.
    EXPECT_EQ(a[3].name, "Main Camera");
    EXPECT_EQ(a[4].kind, Kind::Back);
    EXPECT_EQ(a[4].line, 7);
    EXPECT_EQ(a[5].kind, Kind::Drag);
    EXPECT_EQ(a[5].from, glm::vec2(100, 200));
    EXPECT_EQ(a[5].to, glm::vec2(300, 400));
    EXPECT_EQ(a[5].seconds, 0.75);

    // The script still holds six actions from above, so this also shows that parsing replaces the
    // old content instead of adding to it. An empty text is a valid script that does nothing.
    ASSERT_TRUE(ParseScript("", "empty.script", s, error)) << error;
    EXPECT_TRUE(s.actions.empty());
}

TEST(SimScript, ALineItCannotReadIsNamedByFileAndLine) {
    struct Case {
        const char* text;
        const char* error;  // the whole message
    };
    const Case cases[] = {
        {"tap 1 2", "s.script:1: expected a time in seconds from 0 to 86400, not 'tap'"},
        {"# first\n-1 back", "s.script:2: expected a time in seconds from 0 to 86400, not '-1'"},
        {"1s back", "s.script:1: expected a time in seconds from 0 to 86400, not '1s'"},
        {"inf back", "s.script:1: expected a time in seconds from 0 to 86400, not 'inf'"},
        {"nan back", "s.script:1: expected a time in seconds from 0 to 86400, not 'nan'"},
        {"2", "s.script:1: expected an action after the time (tap, click, back or drag)"},
        {"2 # only a time",
         "s.script:1: expected an action after the time (tap, click, back or drag)"},
        {"2 jump", "s.script:1: unknown action 'jump' (tap, click, back or drag)"},
        {"2 Tap 1 2", "s.script:1: unknown action 'Tap' (tap, click, back or drag)"},
        {"2 tap 1", "s.script:1: tap takes X Y"},
        {"2 tap 1 2 3", "s.script:1: tap takes X Y"},
        {"2 tap 1 y", "s.script:1: tap: expected a number, not 'y'"},
        {"2 tap 1 1e999", "s.script:1: tap: expected a number, not '1e999'"},
        {"2 click", "s.script:1: click takes a button's object name"},
        {"2 click   # Next", "s.script:1: click takes a button's object name"},
        {"2 back now", "s.script:1: back takes nothing after it"},
        {"2 drag 1 2 3 4", "s.script:1: drag takes X Y X2 Y2 SECONDS"},
        {"2 drag 1 2 3 four 1", "s.script:1: drag: expected a number, not 'four'"},
        {"1e30 click X", "s.script:1: expected a time in seconds from 0 to 86400, not '1e30'"},
        {"86400.5 back", "s.script:1: expected a time in seconds from 0 to 86400, not '86400.5'"},
        {"2 drag 1 2 3 4 0",
         "s.script:1: drag: expected a time above 0 and at most 86400 seconds, not '0'"},
        {"2 drag 1 2 3 4 -1",
         "s.script:1: drag: expected a time above 0 and at most 86400 seconds, not '-1'"},
        {"2 drag 1 2 3 4 9e18",
         "s.script:1: drag: expected a time above 0 and at most 86400 seconds, not '9e18'"},
        {"2 back\n\n1.5 back", "s.script:3: the time 1.5 is before the previous action's 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Script s;
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, "s.script", s, error));
        EXPECT_EQ(error, c.error);
    }
}

// A script is checked against the run before it plays: an action after the
// run's end, or a drag that would still hold the finger down then, is
// named by file and line.
TEST(SimScript, AnActionAfterTheRunsEndIsRefusedBeforeItPlays) {
    struct Case {
        const char* text;
        double seconds;
        const char* error;  // empty: it fits
    };
    const Case cases[] = {
        {"0 back\n10 back", 10, ""},
        {"2 drag 1 2 3 4 8", 10, ""},
        {"1 back\n10.5 back", 10,
         "s.script:2: this action comes at 10.5 s, after the run's end at 10 s"},
        {"2 drag 1 2 3 4 8.25", 10,
         "s.script:1: this drag ends at 10.25 s, after the run's end at 10 s"},
        {"86400 back", 1, "s.script:1: this action comes at 86400 s, after the run's end at 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Script s;
        std::string error;
        ASSERT_TRUE(ParseScript(c.text, "s.script", s, error)) << error;
        EXPECT_EQ(CheckScriptFits(s, c.seconds, error), *c.error == 0);
        if (*c.error) {
            EXPECT_EQ(error, c.error);
        }
    }
}

// Scripts waiting for screens still to come are read here, so they do not
// rot meanwhile.
TEST(SimScript, EveryKeptScriptReads) {
    // Counts the scripts found; without it, an empty folder or a changed extension would let the
    // test pass with nothing read.
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PG_TEST_DIR "/scripts")) {
        if (entry.path().extension() != ".script") continue;
        SCOPED_TRACE(entry.path().string());
        Script s;
        std::string error;
        EXPECT_TRUE(ReadScript(entry.path().string(), s, error)) << error;
        // A script of nothing but comments would parse, yet play nothing.
        EXPECT_FALSE(s.actions.empty());
        ++read;
    }
    EXPECT_GT(read, 0);
}

TEST(SimScript, AMissingFileIsNamed) {
    Script s;
    std::string error;
    EXPECT_FALSE(ReadScript("/nonexistent/loop.script", s, error));
    EXPECT_EQ(error, "/nonexistent/loop.script: cannot be read");
}

TEST(SimScript, CanvasPointsLandWhereTheUiLaysThemOut) {
    struct Case {
        glm::ivec2 output;
        glm::vec2 canvas, screen;
    };
    // The canvas is 720 wide, so a 1080 wide screen scales by 1.5 and (100, 200) lands on (150,
    // 300). At 1440x1280 the scale is 1 and the spare width is split: (1440 - 720) / 2 = 360. At
    // 720x2000 the canvas stops growing at 1600, leaving (2000 - 1600) / 2 = 200 above.
    const Case cases[] = {
        {{720, 1280}, {360, 640}, {360, 640}},
        {{1080, 1920}, {100, 200}, {150, 300}},   // 9:16, larger
        {{720, 1600}, {720, 1600}, {720, 1600}},  // 20:9: a taller canvas, same scale
        {{1440, 1280}, {0, 0}, {360, 0}},         // wider than 9:16: bars at the sides
        {{720, 2000}, {0, 0}, {0, 200}},          // taller than 20:9: bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.output.x) + "x" + std::to_string(c.output.y));
        const glm::vec2 got = CanvasToScreen(c.canvas, c.output);
        EXPECT_FLOAT_EQ(got.x, c.screen.x);
        EXPECT_FLOAT_EQ(got.y, c.screen.y);
    }
}

// The events a script injects, frame by frame, into a back end no game reads.
struct Played {
    long frame;
    InputEvent event;
};

// Steps a player at 60 frames a second and collects what it injects, without a running game. The
// engine has no scene loaded, so the texts given here keep to tap, drag and back; a click would
// have no button to find. At a fault it returns the events gathered so far, with the reason in
// `error`.
std::vector<Played> Play(const std::string& text, long frames, std::string& error,
                         std::vector<long>* wantsPointer = nullptr) {
    Script s;
    EXPECT_TRUE(ParseScript(text, "p.script", s, error)) << error;
    Engine engine;
    HeadlessBackend backend(720, 1280);
    ScriptPlayer player(s, 60);
    std::vector<Played> out;
    std::vector<InputEvent> polled;
    for (long f = 0; f < frames; ++f) {
        // Asked before Step, in the order a caller needs it: the autopilot has to let go of the
        // pointer before the script presses.
        if (wantsPointer && player.WantsPointer(f)) wantsPointer->push_back(f);
        if (!player.Step(f, engine, backend, error)) return out;
        // Emptied first so that an event from an earlier frame cannot be recorded again under this
        // one.
        polled.clear();
        backend.Poll(polled);
        for (const InputEvent& e : polled) out.push_back({f, e});
    }
    return out;
}

TEST(SimScript, ActionsBecomeAPlayersEventsOnTheirFrames) {
    std::string error;
    std::vector<long> wants;
    const auto events =
        Play("0 tap 100 200\n0.5 drag 0 0 300 600 0.05\n1 back\n", 70, error, &wants);
    EXPECT_EQ(error, "");
    using T = InputEvent::Type;
    // An action's frame is its time multiplied by 60, so 0.5 s is frame 30 and 1 s is frame 60.
    // The drag of 0.05 s takes 3 frames, each moving a third of the way, and the release follows
    // one frame after the last move. The back key goes down and up within a single frame.
    const std::vector<std::tuple<long, T, glm::vec2>> expected = {
        {0, T::PointerDown, {100, 200}},  // a tap: down, up the next frame
        {1, T::PointerUp, {100, 200}},    {30, T::PointerDown, {0, 0}},  // 0.5 s at 60 a second
        {31, T::PointerMove, {100, 200}},                                // three frames of travel
        {32, T::PointerMove, {200, 400}}, {33, T::PointerMove, {300, 600}},
        {34, T::PointerUp, {300, 600}},   {60, T::BackDown, {0, 0}},
        {60, T::BackUp, {0, 0}},
    };
    // Must stop the test on a mismatch, as the loop below indexes both lists by the expected size.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].frame, std::get<0>(expected[i]));
        EXPECT_EQ(events[i].event.type, std::get<1>(expected[i]));
        // The drag's positions come from thirds in floating point, so they are compared with a
        // small tolerance.
        EXPECT_NEAR(events[i].event.position.x, std::get<2>(expected[i]).x, 1e-3);
        EXPECT_NEAR(events[i].event.position.y, std::get<2>(expected[i]).y, 1e-3);
    }
    // The finger is the script's from the frame before each press to its
    // release; the back key leaves it to the autopilot.
    EXPECT_EQ(wants, (std::vector<long>{0, 1, 29, 30, 31, 32, 33, 34}));
}

TEST(SimScript, APressWhileTheFingerIsStillDownIsRefused) {
    std::string error;
    Play("# drag\n0 drag 0 0 10 10 1\n0.5 tap 1 1\n", 120, error);
    EXPECT_EQ(error, "p.script:3: the finger of line 2 is still down");
    error.clear();
    // The frame of a release is still down; the next one is free.
    Play("0 tap 1 1\n0.0167 tap 1 1\n", 10, error);
    EXPECT_EQ(error, "p.script:2: the finger of line 1 is still down");
    error.clear();
    // 0.034 s times 60 is 2.04, so the tap falls on frame 2. The 0.0167 s above comes to just over
    // 1, the very frame in which the first tap lifts.
    Play("0 tap 1 1\n0.034 tap 1 1\n", 10, error);
    EXPECT_EQ(error, "");
}

// The settings popup the simulator's CTest cases use, in a running game.
struct ScriptedScreen : ::testing::Test {
    // Starts the scene afresh at the given screen size, and may be called repeatedly in one test.
    // Asset roots and game types must be in place before Boot, which needs both to build the
    // scene.
    void Open(glm::ivec2 size) {
        Assets::SetRoots({PG_TEST_DIR "/scripts", PG_ASSETS_DIR});
        RegisterGameTypes();
        runtime.reset();  // one engine at a time
        // Replaced only once the old runtime is gone, because that runtime was built on the old
        // back end.
        backend = std::make_unique<HeadlessBackend>(size.x, size.y);
        runtime = std::make_unique<Runtime>(*backend, 1);
        runtime->Boot("ScriptedSettings");
    }
    // Plays the script; false with `error` at its first fault.
    bool Run(const std::string& text, long frames, std::string& error) {
        Script s;
        if (!ParseScript(text, "screen.script", s, error)) return false;
        ScriptPlayer player(s, 60);
        for (long f = 0; f < frames; ++f) {
            // Comes before Frame so that the injected events are read by the frame they were meant
            // for. The script counts these steps, not game time.
            if (!player.Step(f, runtime->engine(), *backend, error)) return false;
            runtime->Frame(1.0 / 60);
            // One entry per frame, so the index is the frame number as long as a test calls Run
            // once; the list is not emptied between calls.
            backPressedAt.push_back(runtime->engine().Get<Input>().KeyPressed(KeyCode::Escape));
        }
        return true;
    }
    // The -1 marks a key that was never written, which keeps "never pressed" apart from 0,
    // "switched off".
    int Saved(const char* key) { return runtime->engine().Get<Prefs>().Store().GetInt(key, -1); }

    // Declared before the runtime so that it is destroyed after it: members go in reverse order
    // and the runtime refers to the back end.
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<Runtime> runtime;
    std::vector<bool> backPressedAt;
};

TEST_F(ScriptedScreen, AClickPressesTheButtonsCentreOnEveryScreenShape) {
    for (const glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(1080, 2400),
                                  glm::ivec2(1440, 1280), glm::ivec2(720, 2000)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Open(size);
        std::string error;
        // The last click presses on frame 30 and lifts on frame 31, so 40 frames leave room for it
        // to take effect.
        ASSERT_TRUE(Run("0.1 click BtnMusic\n0.3 click BtnSound\n0.5 click BtnSound\n", 40, error))
            << error;
        EXPECT_EQ(Saved(SaveKeys::Music), 1);
        EXPECT_EQ(Saved(SaveKeys::Sound), 0);  // on, then off again
    }
}

TEST_F(ScriptedScreen, ATapHitsOnlyWhatLiesUnderItsCanvasPoint) {
    // BtnSound is 140 units square about (480, 640) on a 9:16 screen.
    struct Case {
        const char* tap;
        int sound;
    };
    // Half of 140 is 70, so the button spans 410 to 550 across and 570 to 710 down. (545, 705) is
    // just inside a corner; 555 is past the right edge and 560 short of the top one. The -1 cases
    // also rely on Open starting with an empty store.
    const Case cases[] = {{"480 640", 1}, {"545 705", 1}, {"555 640", -1}, {"480 560", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        Open({720, 1280});
        std::string error;
        ASSERT_TRUE(Run(std::string("0.1 tap ") + c.tap + "\n", 20, error)) << error;
        EXPECT_EQ(Saved(SaveKeys::Sound), c.sound);
    }
}

TEST_F(ScriptedScreen, AClickOnAButtonNoLongerShownIsAnErrorAtThatMoment) {
    Open({720, 1280});
    std::string error;
    // The first click closes the popup around frame 6, so by frame 18 the second button is no
    // longer active. A button is looked up when its click falls due, not when the script is
    // parsed.
    EXPECT_FALSE(Run("0.1 click BtnClose\n0.3 click BtnMusic\n", 40, error));
    EXPECT_EQ(error, "screen.script:2: click: no active button named 'BtnMusic'");
    EXPECT_EQ(Saved(SaveKeys::Music), -1);
    error.clear();
    // Opened again because the first click has closed the popup; the unknown name must fail in a
    // scene where the real buttons are shown.
    Open({720, 1280});
    EXPECT_FALSE(Run("0.1 click NoSuchButton\n", 40, error));
    EXPECT_EQ(error, "screen.script:1: click: no active button named 'NoSuchButton'");
}

TEST_F(ScriptedScreen, ScriptTimesRunOnWhileTheGameClockIsStopped) {
    Open({720, 1280});
    // Has to follow Open, which builds a new engine with its own clock.
    runtime->engine().time.timeScale = 0;  // as a pause or an end panel sets it
    std::string error;
    ASSERT_TRUE(Run("1 click BtnMusic\n", 70, error)) << error;
    EXPECT_EQ(Saved(SaveKeys::Music), 1);
    // Shows that the game clock really stood still while the script counted its 60 frames.
    EXPECT_EQ(runtime->engine().time.time, 0);
}

TEST_F(ScriptedScreen, TheBackKeyReachesTheGameInItsFrame) {
    Open({720, 1280});
    std::string error;
    ASSERT_TRUE(Run("0.5 back\n", 40, error)) << error;
    // Checks all frames, not just frame 30 (0.5 s times 60), so a press that came early, late or
    // lasted longer would fail.
    for (size_t f = 0; f < backPressedAt.size(); ++f) EXPECT_EQ(backPressedAt[f], f == 30) << f;
}

TEST_F(ScriptedScreen, TheAutopilotNeverPutsItsFingerOnAButton) {
    // The ship under the sound switch: a press there and the lift that
    // leaves the finger to a script would click it.
    for (const bool underButton : {false, true}) {
        SCOPED_TRACE(underButton);
        Open({720, 1280});
        GameObject* ship = runtime->engine().Find("Player_ingame");
        ASSERT_NE(ship, nullptr);
        // Moves the ship sideways until it lies beneath the sound switch; in the other pass it
        // stays where the scene puts it.
        if (underButton) ship->transform.SetPosition({1.2f, 0, 0});
        Autopilot pilot(*backend);
        for (int f = 0; f < 10; ++f) {
            pilot.Steer(runtime->engine(), 1.0f / 60);
            runtime->Frame(1.0 / 60);
        }
        const bool held = runtime->engine().Get<Input>().PointerHeld();
        // Away from the button the autopilot steers with its finger down; under it the finger must
        // stay up.
        EXPECT_EQ(held, !underButton);
        pilot.Lift();
        // Two frames after the lift give a click time to reach the switch, so the -1 below would
        // not be met by a late one.
        runtime->Frame(1.0 / 60);
        runtime->Frame(1.0 / 60);
        EXPECT_EQ(Saved(SaveKeys::Sound), -1);
    }
}

}  // namespace
}  // namespace pg::sim
