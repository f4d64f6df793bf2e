#pragma once
// The main loop: one Engine driven frame by frame over a Backend, in the
// order Engine.h lists. Tests and the simulator step it with a fixed delta.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/AdOverlay.h"
#include "platform/app/Backend.h"
#include "platform/app/CheckoutOverlay.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace pg {

class Runtime {
  public:
    explicit Runtime(Backend& backend, uint64_t seed = 1);
    ~Runtime();

    Engine& engine() { return engine_; }

    // Reads the build list and opens the named scene, or the first one.
    // Throws DataError for a broken scene file.
    void Boot(const std::string& scene = "");
    // One frame of the given real length.
    void Frame(double realDelta);
    // Frames in real time until the back end or the game asks to quit, or
    // until frameLimit frames have run (0: no limit).
    int Run(uint64_t frameLimit = 0);
    // Called by the game's quit action.
    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }
    // No frame of the game runs: the app has lost focus, or an advert or the
    // store's checkout is up.
    bool Held() const { return held_; }
    uint64_t frames() const { return engine_.time.frameCount; }

  private:
    void FollowHold(bool hold);
    // Draws the adverts and the checkout over the frame, presents it and
    // tells the advert network its view was seen.
    void Present(RenderDevice* device, bool focused);
    void FollowDeviceSettings();
    void FollowApplication();
    // Writes the saved store out when the game is left (quit, focus lost),
    // so an entry written without a save of its own is not lost.
    void SaveStore();
    void SaveOnQuit();  // once

    Backend& backend_;
    Engine engine_;
    std::vector<InputEvent> events_;
    bool quit_ = false;
    bool focused_ = true;
    bool savedOnQuit_ = false;
    bool held_ = false;  // by focus loss, a full-screen advert or the store's checkout
    AdOverlay overlay_;
    CheckoutOverlay checkout_;
    int sleepTimeout_ = -2;
};

}  // namespace pg
