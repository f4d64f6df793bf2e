#pragma once
// The desktop back end: a resizable high-DPI portrait window drawn at its
// real output size with vsync. Mouse and touch arrive through one path (the
// mouse acts as finger 0), Escape and the Android back key are the back key,
// F11 toggles fullscreen, and focus changes are reported for pausing.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/backend/sdl/SdlRenderDevice.h"

struct SDL_Window;
union SDL_Event;

namespace pg {

class SdlBackend final : public Backend {
  public:
    struct Options {
        int width = 540;  // logical window size
        int height = 960;
        bool vsync = true;
        bool fullscreen = false;
        SdlRenderDevice::Drawing drawing = SdlRenderDevice::Drawing::Auto;
        // The game's identity: the window's title, and an SVG among the
        // assets for its icon (empty: none).
        std::string title;
        std::string icon;
        // Shrinks a window taller than the display to fit it; off where the
        // window is a page's canvas, which the page sizes.
        bool fitDisplay = true;
        // Drawn at the display's own pixels; off where the software renderer
        // draws a page's canvas, whose framebuffer is the window's size.
        bool highDpi = true;
    };

    // Null (with a log line) when there is no display or renderer.
    static std::unique_ptr<SdlBackend> Create(const Options& options);
    static std::unique_ptr<SdlBackend> Create() { return Create(Options{}); }
    ~SdlBackend() override;

    bool Poll(std::vector<InputEvent>& events) override;
    // Where F12 saves a picture of the window (PREFIX-N.png, the next free
    // N); none set: F12 does nothing.
    void SetScreenshotFolder(std::string folder, std::string prefix) {
        shotFolder_ = std::move(folder);
        shotPrefix_ = std::move(prefix);
    }
    glm::ivec2 OutputSize() const override;
    RenderDevice* Renderer() override { return device_.get(); }
    AudioDevice* Audio() override { return audio_; }
    void Present() override;
    bool Focused() const override { return focused_; }
    double Now() const override;
    void Idle() override;
    bool OpenUrl(const std::string& url) override;
    // The desktop's clipboard (the share sheet's text); false, logged, when
    // it could not be set.
    bool SetClipboardText(const std::string& text);

    // The sound device lives with the audio code; the back end only hands it on.
    void SetAudio(AudioDevice* audio) { audio_ = audio; }
    void KeepScreenOn(bool on) override;
    void ToggleFullscreen();
    SDL_Window* Window() const { return window_; }
    SdlRenderDevice& Device() { return *device_; }

    // One SDL event as this frame's input (public for the back end's tests).
    void Translate(const SDL_Event& e, std::vector<InputEvent>& events);

  private:
    SdlBackend() = default;
    int32_t PointerIdFor(int64_t touchId, int64_t fingerId, bool down);
    void ForgetPointer(int64_t touchId, int64_t fingerId);

    void SaveScreenshot();
    std::string shotFolder_;
    std::string shotPrefix_ = "screenshot";
    bool shotPending_ = false;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    AudioDevice* audio_ = nullptr;
    bool focused_ = true;
    bool quit_ = false;
    bool vsync_ = true;
    double lastPresent_ = -1;  // Now() at the last present
    uint64_t start_ = 0;
    double frequency_ = 1;
    struct Finger {
        int64_t touchId;
        int64_t fingerId;
        int32_t id;
    };
    std::vector<Finger> fingers_;
};

}  // namespace pg
