/*
 * Runs frames without a window: each Poll advances the simulated clock by one step and hands over
 * the input injected since the last one, and a frame can be saved when there is a render device.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/core/Log.h"

namespace pg {

HeadlessBackend::HeadlessBackend(int width, int height, bool draw)
    : HeadlessBackend(width, height, draw ? CreateOffscreenDevice(width, height) : nullptr) {
    if (draw && !device_) DeviceLog().warn("headless run without drawing: no offscreen device");
}

HeadlessBackend::HeadlessBackend(int width, int height, std::unique_ptr<RenderDevice> device)
    : size_(width, height), device_(std::move(device)) {
    pending_.reserve(16);
}

HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::Poll(std::vector<InputEvent>& events) {
    now_ += frameSeconds_;
    // Appended, so events the caller already holds stay in front of these.
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
    return !quit_;
}

bool HeadlessBackend::RenderToPng(const std::string& path, Replace replace) {
    if (!device_) {
        DeviceLog().warn("nothing drawn to write to {}", EscapeForLog(path));
        return false;
    }
    return device_->SavePng(path, replace);
}

}  // namespace pg
