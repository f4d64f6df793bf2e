#pragma once
// Screen capture to a PNG file. A capture asked for during a frame is taken
// when that frame has been drawn (before it is shown), so it holds exactly
// what the player sees; when nothing is drawn it is dropped with a log line.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

class RenderDevice;

class ScreenCapture : public EngineService {
  public:
    // Queues a capture of the next drawn frame to `path`.
    static void Capture(const std::string& path);
    // The game's form: a plain file name, written in the persistent data
    // folder. A name that could reach elsewhere (a folder part, "." or
    // "..") is refused and logged; false then.
    static bool CaptureScreenshot(const std::string& fileName);

    void Queue(const std::string& path) { pending_.push_back(path); }
    size_t PendingCount() const { return pending_.size(); }
    // Writes every queued capture from the device's current output.
    void TakePending(RenderDevice& device);
    // Drops the queue when the frame was not drawn.
    void DropPending();

  private:
    std::vector<std::string> pending_;
};

}  // namespace pg
