#pragma once
// One frame in the engine's fixed order (Engine.h lists it). The Runtime runs
// it over its back end; tests and benchmarks call it directly.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputEvent.h"

namespace pg {

class RenderDevice;

// Draws with the device when there is one; otherwise queued screen captures
// are dropped.
void RunFrame(Engine& engine, double realDelta, const std::vector<InputEvent>& events = {},
              RenderDevice* device = nullptr);

// Draws the frame as it stands: the world (through a shaken view while the
// device vibrates), the UI over it, then any queued screen capture.
void DrawFrame(Engine& engine, RenderDevice& device);

}  // namespace pg
