/*
 * Holds the paths of requested captures until TakePending writes them from the device's output or
 * DropPending logs and discards them. Both empty the queue, so a failed save is logged and not
 * tried again.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/services/Application.h"

namespace pg {

void ScreenCapture::Capture(const std::string& path) {
    Engine::Current().Get<ScreenCapture>().Queue(path);
}

bool ScreenCapture::CaptureScreenshot(const std::string& fileName) {
    // An embedded NUL is refused too, since a C file call would end the path there.
    const bool plain = !fileName.empty() && fileName != "." && fileName != ".." &&
                       fileName.find_first_of("/\\") == std::string::npos &&
                       fileName.find('\0') == std::string::npos;
    if (!plain) {
        DeviceLog().warn("screen capture refused, not a plain file name: {}",
                         EscapeForLog(fileName));
        return false;
    }
    Capture(Application::PersistentDataPath() + "/" + fileName);
    // True means queued, not written: a save that fails later shows only in the log.
    return true;
}

void ScreenCapture::TakePending(RenderDevice& device) {
    if (pending_.empty()) return;
    for (const std::string& path : pending_)
        if (!device.SavePng(path, Replace::AnyEntry))
            DeviceLog().warn("screen capture failed: {}", EscapeForLog(path));
    pending_.clear();
}

void ScreenCapture::DropPending() {
    for (const std::string& path : pending_)
        DeviceLog().warn("screen capture skipped, nothing is drawn: {}", EscapeForLog(path));
    pending_.clear();
}

}  // namespace pg
