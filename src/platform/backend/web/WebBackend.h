#pragma once
// The browser's back end: the SDL window is the page's canvas, and what a
// phone's browser does differently is handled here. The page drives the
// frames (one per animation frame, no pacing of our own), a hidden page holds
// the game as focus loss does, the phone's back gesture arrives as the back
// key, links open in a new tab, and the save folder is mirrored to the
// browser's storage (WebStorage.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace pg {

class WebBackend final : public Backend {
  public:
    // Null (logged) when the canvas cannot be drawn on at all.
    static std::unique_ptr<WebBackend> Create(SdlBackend::Options options);
    ~WebBackend() override;

    bool Poll(std::vector<InputEvent>& events) override;
    glm::ivec2 OutputSize() const override { return sdl_->OutputSize(); }
    RenderDevice* Renderer() override { return sdl_->Renderer(); }
    AudioDevice* Audio() override { return sdl_->Audio(); }
    void Present() override { sdl_->Present(); }
    bool Focused() const override { return visible_ && sdl_->Focused(); }
    void KeepScreenOn(bool on) override;
    double Now() const override;
    bool OpenUrl(const std::string& url) override;

    SdlBackend& Sdl() { return *sdl_; }
    // Called as the page is hidden or shown, outside any frame.
    void OnVisibility(std::function<void(bool visible)> listener) {
        visibilityListener_ = std::move(listener);
    }

    // From the page: the back gesture, the page hidden or shown.
    void BackPressed() { backPresses_++; }
    void SetVisible(bool visible);
    static WebBackend* Running() { return running_; }

  private:
    WebBackend() = default;
    std::unique_ptr<SdlBackend> sdl_;
    bool visible_ = true;
    int backPresses_ = 0;
    std::function<void(bool)> visibilityListener_;
    static WebBackend* running_;
};

}  // namespace pg
