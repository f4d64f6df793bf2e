#pragma once
// Steps an engine through one frame in the Runtime's order, with the input
// and the drawing this folder's tests need.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace pg::test {

inline void Frame(Engine& e, RenderDevice* device, const std::vector<InputEvent>& events = {},
                  double dt = 1.0 / 60) {
    e.BeginFrame(dt);
    e.Get<Input>().BeginFrame(events);
    e.Get<UiSystem>().ProcessPointer();
    e.RunStarts();
    while (e.time.TakeFixedStep()) {
        e.time.inFixedStep = true;
        e.RunFixedUpdates();
        e.time.inFixedStep = false;
        e.ResumeRoutines(WaitKind::FixedStep);
    }
    e.Get<Input>().DispatchDrag();
    e.RunUpdates();
    e.ResumeRoutines(WaitKind::Frame);
    e.RunInvokes();
    if (device) e.Get<Renderer>().Draw(*device);
    e.ResumeRoutines(WaitKind::EndOfFrame);
    e.EndFrame();
}

}  // namespace pg::test
