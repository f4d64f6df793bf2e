/*
 * Joins two back ends into one: input, clock, sound and output size come from the headless run,
 * while drawing and presenting go to the SDL window.
 */
#include "Window.h"

#include <sys/resource.h>

#include "Options.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/input/InputEvent.h"

namespace pg::sim {

ShownRun::ShownRun(HeadlessBackend& run, std::unique_ptr<SdlBackend> window)
    : run_(run), window_(std::move(window)) {
    dropped_.reserve(16);
}

// Defined here because the header only declares SdlBackend, and unique_ptr needs the whole type to
// delete it.
ShownRun::~ShownRun() = default;

std::unique_ptr<SdlBackend> ShownRun::OpenWindow(const Options& o) {
    SdlBackend::Options w;
    w.width = o.width;
    w.height = o.height;
    w.title = "plumeguard-sim";
    // Output pixels exactly as asked, where the run's input maps its points.
    w.fitDisplay = false;
    w.highDpi = false;
    if (!o.drawing.empty()) SdlRenderDevice::ParseDrawing(o.drawing, w.drawing);
    return SdlBackend::Create(w);
}

bool ShownRun::Poll(std::vector<InputEvent>& events) {
    dropped_.clear();
    const bool open = window_->Poll(dropped_);
    // The run is polled first, since `open &&` in front would skip it on the poll that sees the
    // window close.
    return run_.Poll(events) && open;
}

glm::ivec2 ShownRun::OutputSize() const {
    return run_.OutputSize();
}

RenderDevice* ShownRun::Renderer() {
    return window_->Renderer();
}

AudioDevice* ShownRun::Audio() {
    return run_.Audio();
}

void ShownRun::Present() {
    // Saved before the present, while the frame is still the one just drawn. Clearing the path
    // makes each request good for one frame.
    if (!shot_.empty()) {
        saved_ = window_->Device().SavePng(shot_, Replace::OnlyPlainFile);
        shot_.clear();
    }
    window_->Present();
}

double ShownRun::Now() const {
    return run_.Now();
}

bool ShownRun::OpenUrl(const std::string& url) {
    return run_.OpenUrl(url);
}

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    // User and system time together.
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

}  // namespace pg::sim
