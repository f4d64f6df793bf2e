/*
 * Opens the SDL window and its render device, turns SDL events into the game's input, and paces
 * the presents. Creation returns a finished object or null, and the destructor undoes whatever
 * part of it was reached. In a running frame, polling drains SDL's queue through the translator,
 * which appends input events and sets the quit, focus and screenshot flags that later calls read.
 * Positions leave here in output pixels with y growing upwards, whichever device they came from.
 * Presenting takes a screenshot if one is pending, shows the picture, then waits if the display
 * did not.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "platform/backend/desktop/WindowFit.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/input/InputEvent.h"

namespace pg {
namespace {

// Letters, digits and function keys are mapped by their offset from the first of their run, so
// those KeyCode runs must stay unbroken and in SDL's order: SDLK_c is A + 2. A key not covered
// gives None, which the caller drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// The icon is optional: each failure here leaves the window without one and lets creation go on.
void SetIcon(SDL_Window* window, const std::string& iconAsset) {
    if (iconAsset.empty()) return;
    const auto path = Assets::Find(iconAsset);
    if (!path) {
        DeviceLog().warn("no window icon {} among the assets", EscapeForLog(iconAsset));
        return;
    }
    SDL_RWops* rw = SDL_RWFromFile(path->c_str(), "rb");
    if (!rw) return;
    // Rasterised from the SVG at 128 by 128. SDL keeps its own copy of the icon, so the surface is
    // freed at once, and the loader leaves the file open for us to close.
    if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 128, 128)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_RWclose(rw);
}

}  // namespace

// The order matters: hints before the video subsystem starts, the subsystem before the window, and
// the window before the device that draws into it.
std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options) {
    // The mouse plays a finger; real fingers do not also play the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // Without this Android handles the back button itself and may leave the game; trapped, it
    // arrives as the SDLK_AC_BACK key.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        DeviceLog().error("no video: {}", EscapeForLog(SDL_GetError()));
        return nullptr;
    }
    // With no display SDL falls back to a driver that draws nowhere, and the
    // game would run unseen as fast as the machine goes. Those drivers serve
    // only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The driver in use must match the variable exactly: SDL_VIDEODRIVER=dummy lets dummy through,
    // while an unset variable refuses it.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        DeviceLog().error(
            "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY; "
            "SDL_VIDEODRIVER={} runs without one on purpose)",
            driver);
        // No backend object exists yet whose destructor would do this.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // From here the destructor cleans up, so the early returns below need only log and leave.
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    // The zero point of Now(), which counts seconds from here.
    b->start_ = SDL_GetPerformanceCounter();
    b->frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());

    // Fit the window on a small display, both ways, keeping its shape.
    WindowSize size{options.width, options.height};
    SDL_Rect usable;
    // If the display's bounds cannot be read, the size asked for is kept.
    if (options.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        size = FitWindow(size, {usable.w, usable.h});
    const int w = size.w, h = size.h;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!b->window_) {
        DeviceLog().error("no window: {}", EscapeForLog(SDL_GetError()));
        return nullptr;
    }
    SDL_SetWindowMinimumSize(b->window_, 180, 240);
    SetIcon(b->window_, options.icon);
    b->vsync_ = options.vsync;
    b->device_ = SdlRenderDevice::ForWindow(b->window_, options.vsync, options.drawing);
    if (!b->device_) return nullptr;
    return b;
}

// The device goes first, by hand: left to member destruction it would outlive the window it draws
// into.
SdlBackend::~SdlBackend() {
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Zero until there is a device; pointer positions scaled by it are then zero too.
glm::ivec2 SdlBackend::OutputSize() const {
    return device_ ? device_->OutputSize() : glm::ivec2{0, 0};
}

void SdlBackend::SaveScreenshot() {
    // Cleared before anything can fail, so one key press makes one attempt, not one per frame.
    shotPending_ = false;
    if (shotFolder_.empty() || !device_) return;
    // The next free name, so earlier pictures are kept.
    std::string path;
    for (int n = 1; n < 100000; ++n) {
        path = shotFolder_ + "/" + shotPrefix_ + "-" + std::to_string(n) + ".png";
        // A file that opens for reading means the name is taken. With -1 and -2 present, the
        // picture becomes -3.
        if (SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb")) {
            SDL_RWclose(f);
            continue;
        }
        break;
    }
    if (device_->SavePng(path, Replace::OnlyPlainFile))
        DeviceLog().info("screenshot saved: {}", EscapeForLog(path));
    else
        DeviceLog().warn("screenshot could not be saved: {}", EscapeForLog(path));
}

void SdlBackend::Present() {
    if (!device_) return;
    // The picture just drawn, before it is handed to the display.
    if (shotPending_) SaveScreenshot();
    device_->Present();
    if (!vsync_) return;
    // Some drivers ignore vsync (a virtual display, software GL) and the
    // game would draw as fast as the machine goes: a present that comes back
    // well inside a refresh is then held to the display's rate.
    SDL_DisplayMode mode;
    const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
    const double period = 1.0 / hz;
    double now = Now();
    // At 60 Hz the period is 16.7 ms and the limit 12.5 ms. A present back 4 ms after the last one
    // waits 12.7 ms, cut to 12 for SDL_Delay. The first present, with lastPresent_ still -1, is
    // not held.
    if (lastPresent_ >= 0 && now - lastPresent_ < 0.75 * period) {
        const double wait = lastPresent_ + period - now;
        SDL_Delay(static_cast<Uint32>(wait * 1000));
        // The cut fraction is not lost: the time recorded is at least a full period after the
        // last, so the next wait is measured from there and the rate does not creep up.
        now = std::max(Now(), lastPresent_ + period);
    }
    lastPresent_ = now;
}

double SdlBackend::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_;
}

bool SdlBackend::OpenUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

bool SdlBackend::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    DeviceLog().warn("clipboard: {}", EscapeForLog(SDL_GetError()));
    return false;
}

// Passing null leaves the event in the queue, so the next Poll still sees it.
void SdlBackend::Idle() {
    // Wake at once for the event that brings focus back, else now and then.
    SDL_WaitEventTimeout(nullptr, 50);
}

void SdlBackend::KeepScreenOn(bool on) {
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlBackend::ToggleFullscreen() {
    // The desktop flag includes the plain fullscreen bit, so either kind counts as full.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Events are appended; the list is not cleared here. Once quit has been seen this returns false
// for good, as nothing resets the flag.
bool SdlBackend::Poll(std::vector<InputEvent>& events) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, events);
    return !quit_;
}

// Gives a finger a small id that stays the same from down to up. A move or an up whose down was
// not seen gets -1, and the caller drops it.
int32_t SdlBackend::PointerIdFor(int64_t touchId, int64_t fingerId, bool down) {
    if (touchId == SDL_MOUSE_TOUCHID) return 0;
    for (const Finger& f : fingers_)
        if (f.touchId == touchId && f.fingerId == fingerId) return f.id;
    if (!down) return -1;
    // The smallest id no finger holds; 0 is the mouse.
    int32_t id = 1;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({touchId, fingerId, id});
    return id;
}

// Frees the id for the next finger. The mouse is not in the list, so for it nothing is erased.
void SdlBackend::ForgetPointer(int64_t touchId, int64_t fingerId) {
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [&](const Finger& f) {
                                      return f.touchId == touchId && f.fingerId == fingerId;
                                  }),
                   fingers_.end());
}

void SdlBackend::Translate(const SDL_Event& e, std::vector<InputEvent>& events) {
    // Output pixels, which on a high-DPI display outnumber the window units SDL reports the mouse
    // in.
    const glm::vec2 out = OutputSize();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            focused_ = false;
            break;
        // Focus returns only once the app is fully in front, but is given up as soon as it starts
        // to leave.
        case SDL_APP_DIDENTERFOREGROUND:
            focused_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The picture kept of the window is gone with them.
            if (device_) device_->ForgetPicture();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // Shown again after being covered: drawn whole and
                    // presented, not only what changed.
                    if (device_) device_->ForgetPicture();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode k = e.key.keysym.sym;
            // Handled apart from the other keys and never passed to MapKey. Key repeats are
            // ignored, so holding it gives a single BackDown.
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                if (!e.key.repeat)
                    events.push_back(down ? InputEvent::BackDown() : InputEvent::BackUp());
                break;
            }
            // F11 and F12 act here and still go on to the game as ordinary keys.
            if (k == SDLK_F11 && down && !e.key.repeat) ToggleFullscreen();
            // Only noted: the picture is taken in Present, when the frame is fully drawn.
            if (k == SDLK_F12 && down && !e.key.repeat) shotPending_ = true;
            const KeyCode code = MapKey(k);
            if (code != KeyCode::None && !e.key.repeat)
                events.push_back(down ? InputEvent::KeyDown(code) : InputEvent::KeyUp(code));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Normalised to the window and clamped to it, then flipped so y
            // grows upwards in output pixels.
            const float x = std::clamp(e.tfinger.x, 0.0f, 1.0f) * out.x;
            // On a 540 by 960 output, a touch at (0.5, 0.25) becomes (270, 720).
            const float y = (1 - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * out.y;
            const bool down = e.type == SDL_FINGERDOWN;
            const int32_t id = PointerIdFor(e.tfinger.touchId, e.tfinger.fingerId, down);
            if (id < 0) break;
            if (down) {
                events.push_back(InputEvent::PointerDown({x, y}, id));
            } else if (e.type == SDL_FINGERMOTION) {
                events.push_back(InputEvent::PointerMove({x, y}, id));
            } else {
                events.push_back(InputEvent::PointerUp({x, y}, id));
                // After the up event has used the id, not before, since a later finger may be
                // given the same one.
                ForgetPointer(e.tfinger.touchId, e.tfinger.fingerId);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            // A hovering mouse; a held one arrives as finger 0 above.
            if (e.motion.which == SDL_TOUCH_MOUSEID || e.motion.state != 0) break;
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            // Window units to a 0..1 share, then to output pixels: x 135 in a window 540 wide is
            // 0.25, or 270 on an output 1080 wide. The max keeps a zero-sized window from dividing
            // by zero.
            const float x = std::clamp(
                static_cast<float>(e.motion.x) / static_cast<float>(std::max(1, ww)), 0.0f, 1.0f);
            const float y = std::clamp(
                static_cast<float>(e.motion.y) / static_cast<float>(std::max(1, wh)), 0.0f, 1.0f);
            events.push_back(InputEvent::PointerMove({x * out.x, (1 - y) * out.y}, 0));
            break;
        }
        case SDL_MOUSEWHEEL: {
            // Over where the mouse is; the desktop's way to scroll a list.
            int mx = 0, my = 0, ww = 1, wh = 1;
            SDL_GetMouseState(&mx, &my);
            SDL_GetWindowSize(window_, &ww, &wh);
            const float x = std::clamp(static_cast<float>(mx) / static_cast<float>(std::max(1, ww)),
                                       0.0f, 1.0f);
            const float y = std::clamp(static_cast<float>(my) / static_cast<float>(std::max(1, wh)),
                                       0.0f, 1.0f);
            // May be a fraction on smooth wheels and touchpads.
            float notches = e.wheel.preciseY;
            // SDL reports a flipped wheel with its sign reversed; undone here so that positive
            // means the same either way.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // A purely sideways scroll has no vertical part and sends nothing.
            if (notches != 0)
                events.push_back(InputEvent::Wheel({x * out.x, (1 - y) * out.y}, notches));
            break;
        }
        default:
            break;
    }
}

}  // namespace pg
