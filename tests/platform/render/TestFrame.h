#pragma once
// Steps an engine through one frame in the Runtime's order, with the input
// and the drawing this folder's tests need.
#include <vector>

#include "platform/app/Frame.h"
#include "platform/render/RenderDevice.h"

namespace pg::test {

inline void Frame(Engine& e, RenderDevice* device, const std::vector<InputEvent>& events = {},
                  double dt = 1.0 / 60) {
    RunFrame(e, dt, events, device);
}

}  // namespace pg::test
