#pragma once
// What the Runtime needs from a platform: input events, an output size, a
// device to draw with and one to play sound with. The SDL back end opens a
// window; the headless one runs with a fixed size and optional offscreen
// drawing, for tests and the simulator.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace pg {

class RenderDevice;
class AudioDevice;
struct InputEvent;

class Backend {
  public:
    virtual ~Backend() = default;
    // Appends this frame's input; false once the user has closed the app.
    virtual bool Poll(std::vector<InputEvent>& events) = 0;
    // Drawable size in output pixels (high-DPI aware).
    virtual glm::ivec2 OutputSize() const = 0;
    virtual RenderDevice* Renderer() = 0;  // null when nothing is drawn
    virtual AudioDevice* Audio() = 0;      // null when silent
    virtual void Present() {}
    // False while the window has lost focus (the game pauses then).
    virtual bool Focused() const { return true; }
    // Keeps the display awake (or lets it sleep again), as the game asks.
    virtual void KeepScreenOn(bool /*on*/) {}
    // Real seconds since some fixed start.
    virtual double Now() const = 0;
    // Opens a web address in the browser; false when it could not.
    virtual bool OpenUrl(const std::string& /*url*/) { return false; }
    // Called for each frame the game does not run (it has lost focus), so a
    // window does not spin while it waits.
    virtual void Idle() {}
};

}  // namespace pg
