#pragma once
// The back end for tests and the simulator: a fixed output size, input that
// the caller injects, a clock that moves a fixed step per frame, and, when
// asked, an offscreen device so a frame can be written to PNG.
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/input/InputEvent.h"
#include "platform/render/RenderDevice.h"

namespace pg {

class HeadlessBackend final : public Backend {
  public:
    // With draw, the device comes from the installed offscreen factory (the
    // SDL back end's software renderer; see UseSdlOffscreenDevices).
    explicit HeadlessBackend(int width = 720, int height = 1280, bool draw = false);
    HeadlessBackend(int width, int height, std::unique_ptr<RenderDevice> device);
    ~HeadlessBackend() override;

    // Delivered, in order, by the next Poll.
    void Inject(const InputEvent& e) { pending_.push_back(e); }
    // What the next Poll will deliver.
    const std::vector<InputEvent>& Pending() const { return pending_; }
    void PointerDown(glm::vec2 p, int32_t id = 0) { Inject(InputEvent::PointerDown(p, id)); }
    void PointerMove(glm::vec2 p, int32_t id = 0) { Inject(InputEvent::PointerMove(p, id)); }
    void PointerUp(glm::vec2 p, int32_t id = 0) { Inject(InputEvent::PointerUp(p, id)); }
    void Back() {
        Inject(InputEvent::BackDown());
        Inject(InputEvent::BackUp());
    }
    void RequestQuit() { quit_ = true; }
    void SetFocused(bool focused) { focused_ = focused; }
    // Each Poll moves the clock by this many seconds (default 1/60).
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    void SetAudio(AudioDevice* audio) { audio_ = audio; }

    bool Poll(std::vector<InputEvent>& events) override;
    glm::ivec2 OutputSize() const override { return size_; }
    RenderDevice* Renderer() override { return device_.get(); }
    AudioDevice* Audio() override { return audio_; }
    bool Focused() const override { return focused_; }
    double Now() const override { return now_; }

    // Addresses the game asked to open, in order (no browser here).
    bool OpenUrl(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }
    const std::vector<std::string>& OpenedUrls() const { return opened_; }

    // Writes the last drawn frame; false when nothing is drawn. A path a
    // person named takes Replace::OnlyPlainFile.
    bool RenderToPng(const std::string& path, Replace replace = Replace::AnyEntry);

  private:
    glm::ivec2 size_;
    std::unique_ptr<RenderDevice> device_;
    AudioDevice* audio_ = nullptr;
    std::vector<InputEvent> pending_;
    std::vector<std::string> opened_;
    double now_ = 0;
    double frameSeconds_ = 1.0 / 60;
    bool focused_ = true;
    bool quit_ = false;
};

}  // namespace pg
