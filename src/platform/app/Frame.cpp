#include "platform/app/Frame.h"

#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/ViewShake.h"
#include "platform/services/Handheld.h"
#include "platform/ui/UiSystem.h"

namespace pg {

void DrawFrame(Engine& e, RenderDevice& device) {
    device.BeginFrame();
    glm::vec2 shake{0, 0};
    if (const auto* handheld = e.TryGet<Handheld>())
        shake = handheld->ShakeOffset(e.time.unscaledTime);
    if (const auto* blow = e.TryGet<ViewShakeState>()) shake += blow->Offset(e.time.unscaledTime);
    // A full-screen opaque panel hides the world: it is not drawn at all.
    UiSystem& ui = e.Get<UiSystem>();
    const bool hidden = ui.CoversViewport(device, Renderer::ViewportClip(device));
    const ClipRect clip = e.Get<Renderer>().DrawWorld(device, shake, hidden);
    ui.Draw(device, clip);
    device.SetClip(nullptr);
    e.Get<ScreenCapture>().TakePending(device);
}

void RunFrame(Engine& e, double realDelta, const std::vector<InputEvent>& events,
              RenderDevice* device) {
    // 1. input (the UI sees the pointer first)
    e.BeginFrame(realDelta);
    e.Get<Input>().BeginFrame(events);
    e.Get<UiSystem>().ProcessPointer();
    // 2. service events (adverts, store, push) reach the game
    e.DeliverServiceEvents();
    // 3. starts
    e.RunStarts();
    // 4. physics steps
    PhysicsWorld& physics = e.Get<PhysicsWorld>();
    while (e.time.TakeFixedStep()) {
        e.time.inFixedStep = true;
        e.RunFixedUpdates();
        physics.Step();
        e.time.inFixedStep = false;
        e.ResumeRoutines(WaitKind::FixedStep);
    }
    // 5. drag
    e.Get<Input>().DispatchDrag();
    // 6. frame
    e.RunUpdates();
    // 7. routines and delayed calls
    e.ResumeRoutines(WaitKind::Frame);
    e.RunInvokes();
    // 8. draw (queued screen captures are taken once the frame is drawn)
    if (device) {
        DrawFrame(e, *device);
    } else {
        e.Get<ScreenCapture>().DropPending();
    }
    // 9. end of frame
    e.ResumeRoutines(WaitKind::EndOfFrame);
    // 10. destruction and scene switch
    e.EndFrame();
}

}  // namespace pg
