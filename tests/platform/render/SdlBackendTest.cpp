// The SDL back end's input translation on SDL's offscreen video driver:
// mouse and fingers through one path, y flipped into output pixels, finger
// positions clamped to the window, back key, focus, quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Log.h"
#include "platform/input/InputEvent.h"

namespace pg {
namespace {

// A touch event as SDL would queue it: x and y are fractions of the window, with y counted down
// from the top. The rest of the event is zero.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

// Opens a fresh backend for each test and feeds it through SDL's own event queue, so that the
// tests see what Poll makes of real SDL events.
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before Create, as SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlBackend::Options options;
        options.title = "A Title Of The Game's";
        backend = SdlBackend::Create(options);
        if (!backend) GTEST_SKIP() << "no offscreen video driver";
        // Takes out whatever opening the window has queued, so that a test can count exactly the
        // events it delivers.
        std::vector<InputEvent> drain;
        backend->Poll(drain);
    }
    // Queues the events, polls once and returns what came out. Poll's own result goes to `alive`,
    // which therefore tells of the latest delivery only.
    std::vector<InputEvent> Deliver(std::initializer_list<SDL_Event> events) {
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
    // Copies the value, since the pointer from getenv may not outlive a change to the environment;
    // nullopt tells an unset variable from an empty one.
    const auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto display = keep("DISPLAY"), wayland = keep("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // With this set, the driver would count as asked for and the refusal would not be tried.
    unsetenv("SDL_VIDEODRIVER");
    CaptureLog(true);
    ClearCapturedLog();
    // The backend, if one is made, is a temporary and is gone by the end of this statement; only
    // whether it opened is kept.
    const bool opened = SdlBackend::Create() != nullptr;
    const auto& log = CapturedLog();
    const bool said = std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("no display to open a window on") != std::string::npos;
    });
    CaptureLog(false);
    // Put back only if it was set before, since an empty value is not the same as none.
    if (display) setenv("DISPLAY", display->c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(said);
    // Stays set after this test; the other tests here that open a window set the same value
    // themselves.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_NE(SdlBackend::Create(), nullptr) << "asked for by name, it serves";
}

TEST_F(SdlBackendTest, WindowAndOutput) {
    // 540x960 unless the display is too small for it; portrait either way.
    const glm::ivec2 out = backend->OutputSize();
    EXPECT_LE(out.y, 960);
    // The tolerance leaves room for rounding to whole pixels: 960 by 539 gives about 1.781 against
    // 1.778 and still passes.
    EXPECT_NEAR(static_cast<float>(out.y) / static_cast<float>(out.x), 16.0f / 9.0f, 0.01f);
    EXPECT_STREQ(SDL_GetWindowTitle(backend->Window()), "A Title Of The Game's")
        << "the game names its window";
    ASSERT_NE(backend->Renderer(), nullptr);
    EXPECT_EQ(backend->Renderer()->OutputSize(), backend->OutputSize());
    EXPECT_GT(backend->Now(), 0.0);
}

TEST_F(SdlBackendTest, MouseAndFingersArePointersInOutputPixels) {
    // The mouse comes as a finger of SDL_MOUSE_TOUCHID and is expected as pointer 0. Touches take
    // the lowest free id from 1 up: finger 100 gets 1 and 200 gets 2, then 100 lifts and 300 gets
    // 1 again.
    auto ev = Deliver({Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.25f),
                       Finger(SDL_FINGERDOWN, 7, 100, 0.1f, 0.9f),
                       Finger(SDL_FINGERDOWN, 7, 200, 1.3f, -0.2f),  // off the window: clamped
                       Finger(SDL_FINGERMOTION, 7, 100, 0.2f, 0.8f),
                       Finger(SDL_FINGERUP, 7, 100, 0.2f, 0.8f),
                       Finger(SDL_FINGERDOWN, 7, 300, 0.0f, 0.0f),  // reuses the freed id
                       Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.25f)});
    // Fatal, because the loop below indexes `want` by the events received and more than seven
    // would run past its end.
    ASSERT_EQ(ev.size(), 7u);
    using T = InputEvent::Type;
    // Expected positions as fractions of the output, origin bottom-left.
    struct Want {
        T type;
        int id;
        // The flip makes y one minus the finger's: 0.25 from the top is 0.75 from the bottom. The
        // finger at (1.3, -0.2) is clamped to (1, 0) and so lands at (1, 1).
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
    // Differs from the whole-notch y on purpose: an amount of 1.5 shows that the precise value is
    // the one read, where 1 would mean the other.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_Event flipped = wheel;
    // SDL reports a flipped wheel with its sign reversed, so the same raw 1.5 has to come out as
    // -1.5.
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto ev = Deliver({wheel, flipped});
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].type, InputEvent::Type::Wheel);
    EXPECT_FLOAT_EQ(ev[0].amount, 1.5f);
    EXPECT_FLOAT_EQ(ev[1].amount, -1.5f) << "a flipped wheel turns the same way for the game";
}

TEST_F(SdlBackendTest, BackKeysFocusAndQuit) {
    // Escape and Android's back key both give back events, while P passes as an ordinary key. The
    // count of four also shows that no key yields a second event.
    auto ev = Deliver({Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE),
                       Key(SDL_KEYDOWN, SDLK_AC_BACK), Key(SDL_KEYDOWN, SDLK_p)});
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].type, InputEvent::Type::BackDown);
    EXPECT_EQ(ev[1].type, InputEvent::Type::BackUp);
    EXPECT_EQ(ev[2].type, InputEvent::Type::BackDown);
    EXPECT_EQ(ev[3].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(ev[3].key, KeyCode::P);

    // Focus is read from the backend's state after the poll, so the events returned by Deliver are
    // ignored here.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(backend->Window());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Deliver({focus});
    EXPECT_FALSE(backend->Focused());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Deliver({focus});
    EXPECT_TRUE(backend->Focused());
    // Checked before the quit is sent, so that the false below can only come from the quit event.
    EXPECT_TRUE(alive);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Deliver({quit});
    EXPECT_FALSE(alive);
}

// The share sheet's text reaches the desktop's clipboard whole, UTF-8 and all.
TEST_F(SdlBackendTest, TheClipboardTakesTheShareText) {
    // The last two characters take more than one byte each in UTF-8, so a copy cut or converted on
    // the way would differ.
    const std::string text = "Join me | My Best Score| 1200 | download \u00e9\u2605";
    ASSERT_TRUE(backend->SetClipboardText(text));
    // SDL hands over an allocated copy that the caller must release with SDL_free. The null check
    // comes first because a std::string can't be built from null.
    char* got = SDL_GetClipboardText();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(got), text);
    SDL_free(got);
}

// GL drivers that draw on the CPU are told from those on graphics hardware
// by the renderer string they give (a hardware driver built on LLVM too).
TEST(SdlWindowDrawing, SoftwareRasterisersAreKnownByTheirName) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The telling words stand at the start, in the middle or inside brackets, so matching the
    // beginning of the name is not enough. "LLVM" alone proves nothing, as the AMD name holds it
    // too, and an empty name counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Apple Software Renderer", true},
        {"GDI Generic", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (ANGLE (Intel, Mesa Intel(R) Xe Graphics))", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlRenderDevice::SoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

// Without a device node a GL driver could draw with, GL on Linux can only
// be a software rasteriser: no need to load one to find out.
TEST(SdlWindowDrawing, GraphicsDevicesAreFoundInTheDeviceFolder) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // Paths below the test folder; a trailing slash makes a directory, anything else an empty
        // file. Plain files suffice, as a node is expected to be known by its name.
        std::vector<const char*> nodes;
        bool device;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"an empty dri", {"dri/"}, false},
        {"dri holding only links by path", {"dri/by-path/"}, false},
        {"a render node", {"dri/renderD128"}, true},
        {"a card", {"dri/card0"}, true},
        {"NVIDIA's", {"nvidia0"}, true},
        {"WSL's", {"dxg"}, true},
        {"other devices", {"null", "tty0", "snd/"}, false},
    };
    const fs::path root = fs::path(::testing::TempDir()) / "pg_dev_folder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder; otherwise the render node of an earlier case
        // would still be there and turn "other devices" true.
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* node : c.nodes) {
            const std::string n = node;
            if (n.back() == '/') {
                fs::create_directories(root / n);
            } else {
                // An ofstream creates the file but not its folder, so "dri/card0" needs "dri" made
                // first.
                fs::create_directories((root / n).parent_path());
                std::ofstream(root / n) << "";
            }
        }
        EXPECT_EQ(SdlRenderDevice::GraphicsDeviceIn(root.string()), c.device);
    }
    fs::remove_all(root);
    // The root itself has just been removed; a folder that can't be found must read as no device.
    EXPECT_FALSE(SdlRenderDevice::GraphicsDeviceIn((root / "missing").string()));
}

TEST(SdlWindowDrawing, OnlyKnownWaysAreAccepted) {
    // Each accepted word sets a value other than the one already held (Gpu, Software, Auto, Gpu),
    // so a parse that returned true without writing `d` would be caught.
    SdlRenderDevice::Drawing d = SdlRenderDevice::Drawing::Gpu;
    ASSERT_TRUE(SdlRenderDevice::ParseDrawing("software", d));
    EXPECT_EQ(d, SdlRenderDevice::Drawing::Software);
    ASSERT_TRUE(SdlRenderDevice::ParseDrawing("auto", d));
    EXPECT_EQ(d, SdlRenderDevice::Drawing::Auto);
    ASSERT_TRUE(SdlRenderDevice::ParseDrawing("gpu", d));
    EXPECT_EQ(d, SdlRenderDevice::Drawing::Gpu);
    // The match is on the whole word and its letter case: neither "GPU" nor the shortened "soft"
    // will do.
    for (const char* bad : {"", "GPU", "opengl", "soft"})
        EXPECT_FALSE(SdlRenderDevice::ParseDrawing(bad, d)) << bad;
}

// A window drawn in software, asked for or chosen because Mesa is told to
// draw on the CPU, shows what is drawn at the window's size.
TEST(SdlWindowDrawing, ASoftwareWindowShowsWhatIsDrawn) {
    struct Case {
        const char* name;
        SdlRenderDevice::Drawing drawing;
        const char* mesaSoftware;  // LIBGL_ALWAYS_SOFTWARE, or null for unset
    };
    const Case cases[] = {{"asked for", SdlRenderDevice::Drawing::Software, nullptr},
                          {"auto, Mesa in software", SdlRenderDevice::Drawing::Auto, "1"}};
    const char* before = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Copied now, because the loop changes the variable and the pointer may not survive that.
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Set or cleared before Create, where the way of drawing is chosen. The first case clears
        // it, so that only the explicit request can account for software drawing.
        if (c.mesaSoftware)
            setenv("LIBGL_ALWAYS_SOFTWARE", c.mesaSoftware, 1);
        else
            unsetenv("LIBGL_ALWAYS_SOFTWARE");
        SdlBackend::Options options;
        options.width = 270;
        options.height = 480;
        options.drawing = c.drawing;
        auto backend = SdlBackend::Create(options);
        if (!backend) GTEST_SKIP() << "no offscreen video driver";
        SdlRenderDevice& device = backend->Device();
        EXPECT_TRUE(device.Software());
        const glm::ivec2 out = device.OutputSize();
        EXPECT_EQ(out, backend->OutputSize());
        // Cross-multiplied to compare the shapes exactly in whole numbers: 540 by 960 passes as
        // 270 by 480 does, since 960 * 270 = 540 * 480.
        EXPECT_EQ(out.y * 270, out.x * 480) << "portrait, the window's shape";
        device.Clear({0, 0, 1, 1});
        // Red covers the left half at full height, so the two samples below, near the left and
        // right edges, stay clear of the seam and don't depend on which row comes first.
        device.FillRect({0, 0, out.x / 2, out.y}, {1, 0, 0, 1});
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(device.ReadPixels(rgba));
        ASSERT_EQ(rgba.size(), static_cast<size_t>(out.x) * static_cast<size_t>(out.y) * 4);
        const auto at = [&](int x, int y) {
            // Rows follow one another without padding, four bytes a pixel: at width 270, (2, 240)
            // starts at byte (240 * 270 + 2) * 4 = 259208.
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(out.x) + static_cast<size_t>(x)) * 4;
            return glm::ivec3(rgba[i], rgba[i + 1], rgba[i + 2]);
        };
        EXPECT_EQ(at(2, out.y / 2), glm::ivec3(255, 0, 0));
        EXPECT_EQ(at(out.x - 3, out.y / 2), glm::ivec3(0, 0, 255));
        device.Present();

        // Resized, it draws into the window's new framebuffer.
        SDL_SetWindowSize(backend->Window(), 360, 640);
        std::vector<InputEvent> events;
        // Polled before the size is read, so that the events of the resize have been taken in.
        backend->Poll(events);
        const glm::ivec2 resized = device.OutputSize();
        EXPECT_EQ(resized, glm::ivec2(360, 640));
        device.Clear({0, 1, 0, 1});
        ASSERT_TRUE(device.ReadPixels(rgba));
        ASSERT_EQ(rgba.size(), static_cast<size_t>(resized.x) * static_cast<size_t>(resized.y) * 4);
        // The green byte of the last pixel, at (639 * 360 + 359) * 4 + 1 = 921597 of 921600 bytes.
        // It lies outside the former 270 by 480, so only a buffer of the new size can hold it.
        // `at` is no use here, as it still counts with the old width.
        EXPECT_EQ(rgba[(static_cast<size_t>(639) * 360 + 359) * 4 + 1], 255);
        device.Present();
    }
    // Put back as found, unset included, so that tests run later in this process see the same
    // environment.
    if (saved)
        setenv("LIBGL_ALWAYS_SOFTWARE", saved->c_str(), 1);
    else
        unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

}  // namespace
}  // namespace pg
