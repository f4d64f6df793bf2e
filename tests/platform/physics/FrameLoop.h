#pragma once
// One frame in the engine's order, for tests that drive physics and input by
// hand. The default delta is exactly one physics step.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"

namespace pg::test {

inline void RunFrame(Engine& e, const std::vector<InputEvent>& events = {}, double delta = -1) {
    e.BeginFrame(delta < 0 ? e.time.fixedDeltaTime : delta);
    e.Get<Input>().BeginFrame(events);
    e.RunStarts();
    while (e.time.TakeFixedStep()) {
        e.time.inFixedStep = true;
        e.RunFixedUpdates();
        e.Get<PhysicsWorld>().Step();
        e.time.inFixedStep = false;
        e.ResumeRoutines(WaitKind::FixedStep);
    }
    e.Get<Input>().DispatchDrag();
    e.RunUpdates();
    e.ResumeRoutines(WaitKind::Frame);
    e.RunInvokes();
    e.ResumeRoutines(WaitKind::EndOfFrame);
    e.EndFrame();
}

}  // namespace pg::test
