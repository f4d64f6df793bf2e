#include "platform/app/Runtime.h"

#include "platform/app/RegisterPlatform.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/Device.h"
#include "platform/ui/UiSystem.h"

namespace pg {

Runtime::Runtime(Backend& backend, uint64_t seed) : backend_(backend) {
    RegisterPlatformTypes();
    Random::InitState(seed);
    engine_.Get<AudioSystem>().SetDevice(backend_.Audio());
    UiSystem& ui = engine_.Get<UiSystem>();
    engine_.Get<Input>().pressOnUi = [&ui](glm::vec2 p) { return ui.PointerOverUi(p); };
    events_.reserve(64);
}

Runtime::~Runtime() { engine_.Get<AudioSystem>().SetDevice(nullptr); }

void Runtime::Boot(const std::string& scene) {
    InstallSceneLoader(engine_);
    const std::string first = scene.empty() ? engine_.scenes.firstScene : scene;
    engine_.scenes.LoadNow(first);
}

void Runtime::FollowFocus() {
    // Losing focus stops the game as the platform pauses an app: game time
    // and sound freeze until focus returns.
    const bool focused = backend_.Focused();
    if (!focused && !focusPaused_) {
        focusPaused_ = true;
        scaleBeforeFocusLoss_ = engine_.time.timeScale;
        engine_.time.timeScale = 0;
        engine_.Get<AudioSystem>().SetPaused(true);
    } else if (focused && focusPaused_) {
        focusPaused_ = false;
        engine_.time.timeScale = scaleBeforeFocusLoss_;
        engine_.Get<AudioSystem>().SetPaused(false);
    }
}

void Runtime::FollowDeviceSettings() {
    const int timeout = engine_.Get<Device>().sleepTimeout;
    if (timeout == sleepTimeout_) return;
    sleepTimeout_ = timeout;
    backend_.KeepScreenOn(timeout == Device::NeverSleep);
}

void Runtime::Frame(double realDelta) {
    Engine& e = engine_;
    const glm::ivec2 size = backend_.OutputSize();
    CurrentScreen().width = size.x;
    CurrentScreen().height = size.y;

    // 1. input (the UI sees the pointer first)
    events_.clear();
    if (!backend_.Poll(events_)) quit_ = true;
    FollowFocus();
    e.BeginFrame(realDelta);
    e.Get<Input>().BeginFrame(events_);
    e.Get<UiSystem>().ProcessPointer();
    // 2. service events are delivered by their services' own hooks (later).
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
    // 8. draw
    // (queued screen captures are taken once the frame is drawn)
    if (RenderDevice* device = backend_.Renderer()) {
        e.Get<Renderer>().Draw(*device);
        backend_.Present();
    } else {
        e.Get<ScreenCapture>().DropPending();
    }
    // 9. end of frame
    e.ResumeRoutines(WaitKind::EndOfFrame);
    FollowDeviceSettings();
    // 10. destruction and scene switch
    e.EndFrame();
}

int Runtime::Run() {
    double last = backend_.Now();
    while (!quit_) {
        const double now = backend_.Now();
        Frame(now - last);
        last = now;
    }
    return 0;
}

}  // namespace pg
