#pragma once
// One frame in the engine's order, for tests that drive physics and input by
// hand. The default delta is exactly one physics step.
#include <vector>

#include "platform/app/Frame.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"

namespace pg::test {

inline void RunFrame(Engine& e, const std::vector<InputEvent>& events = {}, double delta = -1) {
    pg::RunFrame(e, delta < 0 ? e.time.fixedDeltaTime : delta, events);
}

}  // namespace pg::test
