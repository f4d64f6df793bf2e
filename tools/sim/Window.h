#pragma once
// A run shown in a real window (--window): the window's drawing device and
// its present, paced to the display as the game's are, over the headless
// back end that keeps the run's input and clock, so the run plays as it
// would headless and its replays still match.
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"

namespace pg {
class HeadlessBackend;
class SdlBackend;
}  // namespace pg

namespace pg::sim {

struct Options;

class ShownRun final : public Backend {
  public:
    ShownRun(HeadlessBackend& run, std::unique_ptr<SdlBackend> window);
    ~ShownRun() override;
    // The window the options ask for: --size output pixels, --drawing.
    // Null, logged, when there is no display to open it on.
    static std::unique_ptr<SdlBackend> OpenWindow(const Options& o);

    // The window's own input is not the run's: it is read and dropped, and
    // the window closing ends the run.
    bool Poll(std::vector<InputEvent>& events) override;
    glm::ivec2 OutputSize() const override;
    RenderDevice* Renderer() override;
    AudioDevice* Audio() override;
    void Present() override;
    double Now() const override;
    bool OpenUrl(const std::string& url) override;

    // The next frame presented is also written to this PNG, as drawn.
    void SaveAtPresent(std::string path) { shot_ = std::move(path); }
    bool Saved() const { return saved_; }

  private:
    HeadlessBackend& run_;
    std::unique_ptr<SdlBackend> window_;
    std::vector<InputEvent> dropped_;
    std::string shot_;
    bool saved_ = false;
};

// CPU seconds the process has used so far, all its threads.
double ProcessCpuSeconds();

}  // namespace pg::sim
