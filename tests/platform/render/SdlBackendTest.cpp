// The SDL back end's input translation on SDL's offscreen video driver:
// mouse and fingers through one path, y flipped into output pixels, finger
// positions clamped to the window, back key, focus, quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"
#include "platform/input/InputEvent.h"

namespace pg {
namespace {

// Feeds hand-made SDL events through the real event queue and checks the game events that the back
// end's Poll makes of them. Finger and Key build the raw events, Deliver pushes a batch and polls
// once, and the fixture keeps Poll's result in alive, which turns false on quit. Finger positions
// go in as fractions of the window with y downwards and come out in output pixels with y upwards.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the key symbol is filled in; the scancode and modifiers stay zero, so the translation has
// to work from the symbol.
SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before Create, because SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        backend = SdlBackend::Create();
        // The skip returns from SetUp at once, so the null backend is not polled, and the test
        // body does not run.
        if (!backend) GTEST_SKIP() << "no offscreen video driver";
        std::vector<InputEvent> drain;
        // Opening a window may queue events of its own; they are taken out here so that tests can
        // count exactly what they deliver.
        backend->Poll(drain);
    }
    std::vector<InputEvent> Deliver(std::initializer_list<SDL_Event> events) {
        // SDL copies the event into its queue, so passing the address of the loop's copy is
        // enough.
        for (SDL_Event e : events) SDL_PushEvent(&e);
        std::vector<InputEvent> out;
        alive = backend->Poll(out);
        return out;
    }
    std::unique_ptr<SdlBackend> backend;
    bool alive = true;
};

// Without a display SDL falls back to its offscreen driver; the game must not
// run there unseen unless that driver was asked for.
TEST(SdlBackendNoDisplay, RefusesToRunUnseenUnlessAskedTo) {
    // Copies the value, since the pointer from getenv may not outlive a change to the environment.
    // An unset variable stays distinct from an empty one.
    const auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto display = keep("DISPLAY"), wayland = keep("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    CaptureLog(true);
    ClearCapturedLog();
    const bool opened = SdlBackend::Create() != nullptr;
    const auto& log = CapturedLog();
    const bool said = std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("no display to open a window on") != std::string::npos;
    });
    CaptureLog(false);
    // Put back before the checks, so later tests find the environment's display settings as they
    // were; a variable that was unset stays unset.
    if (display) setenv("DISPLAY", display->c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(said);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_NE(SdlBackend::Create(), nullptr) << "asked for by name, it serves";
}

TEST_F(SdlBackendTest, WindowAndOutput) {
    // 540x960 unless the display is too small for it; portrait either way.
    const glm::ivec2 out = backend->OutputSize();
    EXPECT_LE(out.y, 960);
    // The tolerance leaves room for rounding to whole pixels when a small display shrinks the
    // window.
    EXPECT_NEAR(static_cast<float>(out.y) / static_cast<float>(out.x), 16.0f / 9.0f, 0.01f);
    EXPECT_STREQ(SDL_GetWindowTitle(backend->Window()), "Plumeguard");
    ASSERT_NE(backend->Renderer(), nullptr);
    EXPECT_EQ(backend->Renderer()->OutputSize(), backend->OutputSize());
    EXPECT_GT(backend->Now(), 0.0);
}

TEST_F(SdlBackendTest, MouseAndFingersArePointersInOutputPixels) {
    // The mouse keeps pointer 0 and touch fingers take the lowest free id from 1: finger 100 gets
    // 1, 200 gets 2, and 300 gets 1 once 100 has lifted. The outlying point (1.3, -0.2) is clamped
    // to (1, 0), and flipping y makes it (1, 1).
    auto ev = Deliver({Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.25f),
                       Finger(SDL_FINGERDOWN, 7, 100, 0.1f, 0.9f),
                       Finger(SDL_FINGERDOWN, 7, 200, 1.3f, -0.2f),  // off the window: clamped
                       Finger(SDL_FINGERMOTION, 7, 100, 0.2f, 0.8f),
                       Finger(SDL_FINGERUP, 7, 100, 0.2f, 0.8f),
                       Finger(SDL_FINGERDOWN, 7, 300, 0.0f, 0.0f),  // reuses the freed id
                       Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.25f)});
    // Fatal on a mismatch, because the loop below indexes want by the position in ev.
    ASSERT_EQ(ev.size(), 7u);
    using T = InputEvent::Type;
    // Expected positions as fractions of the output, origin bottom-left.
    struct Want {
        T type;
        int id;
        glm::vec2 p;
    } want[] = {{T::PointerDown, 0, {0.5f, 0.75f}}, {T::PointerDown, 1, {0.1f, 0.1f}},
                {T::PointerDown, 2, {1, 1}},        {T::PointerMove, 1, {0.2f, 0.2f}},
                {T::PointerUp, 1, {0.2f, 0.2f}},    {T::PointerDown, 1, {0, 1}},
                {T::PointerUp, 0, {0.5f, 0.75f}}};
    const glm::vec2 out = backend->OutputSize();
    for (size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(ev[i].type, want[i].type) << i;
        EXPECT_EQ(ev[i].pointerId, want[i].id) << i;
        EXPECT_NEAR(ev[i].position.x, want[i].p.x * out.x, 1e-3) << i;
        EXPECT_NEAR(ev[i].position.y, want[i].p.y * out.y, 1e-3) << i;
    }
}

TEST_F(SdlBackendTest, TheMouseWheelArrivesInNotchesUpPositive) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(backend->Window());
    wheel.wheel.y = 1;
    // Differs from the whole-notch y of 1, so the result shows that the precise value is the one
    // used.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_Event flipped = wheel;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto ev = Deliver({wheel, flipped});
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].type, InputEvent::Type::Wheel);
    EXPECT_FLOAT_EQ(ev[0].amount, 1.5f);
    EXPECT_FLOAT_EQ(ev[1].amount, -1.5f) << "a flipped wheel turns the same way for the game";
}

TEST_F(SdlBackendTest, BackKeysFocusAndQuit) {
    // Escape and the Android back key both become back events, while an ordinary key keeps its own
    // code.
    auto ev = Deliver({Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE),
                       Key(SDL_KEYDOWN, SDLK_AC_BACK), Key(SDL_KEYDOWN, SDLK_p)});
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].type, InputEvent::Type::BackDown);
    EXPECT_EQ(ev[1].type, InputEvent::Type::BackUp);
    EXPECT_EQ(ev[2].type, InputEvent::Type::BackDown);
    EXPECT_EQ(ev[3].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(ev[3].key, KeyCode::P);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(backend->Window());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The returned events are ignored here, since focus is read as state from the back end.
    Deliver({focus});
    EXPECT_FALSE(backend->Focused());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Deliver({focus});
    EXPECT_TRUE(backend->Focused());
    // Losing and regaining focus must not end the game; only the quit event below makes Poll
    // return false.
    EXPECT_TRUE(alive);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Deliver({quit});
    EXPECT_FALSE(alive);
}

// The share sheet's text reaches the desktop's clipboard whole, UTF-8 and all.
TEST_F(SdlBackendTest, TheClipboardTakesTheShareText) {
    const std::string text = "Join me | My Best Score| 1200 | download \u00e9\u2605";
    ASSERT_TRUE(backend->SetClipboardText(text));
    char* got = SDL_GetClipboardText();
    // Fatal, because building a std::string from null is undefined.
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(got), text);
    // SDL hands the caller its own copy of the text, which must go back through SDL_free.
    SDL_free(got);
}

}  // namespace
}  // namespace pg
