#include "platform/render/ScreenCapture.h"

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace pg {

void ScreenCapture::Capture(const std::string& path) {
    Engine::Current().Get<ScreenCapture>().Queue(path);
}

void ScreenCapture::TakePending(RenderDevice& device) {
    if (pending_.empty()) return;
    for (const std::string& path : pending_)
        if (!device.SavePng(path))
            DeviceLog().warn("screen capture failed: {}", EscapeForLog(path));
    pending_.clear();
}

void ScreenCapture::DropPending() {
    for (const std::string& path : pending_)
        DeviceLog().warn("screen capture skipped, nothing is drawn: {}", EscapeForLog(path));
    pending_.clear();
}

}  // namespace pg
