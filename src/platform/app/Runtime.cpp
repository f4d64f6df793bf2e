#include "platform/app/Runtime.h"

#include <algorithm>

#include "platform/app/Frame.h"
#include "platform/app/RegisterPlatform.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/Advertising.h"
#include "platform/services/Application.h"
#include "platform/services/Device.h"
#include "platform/services/InAppStore.h"
#include "platform/store/Prefs.h"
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

Runtime::~Runtime() {
    engine_.Get<AudioSystem>().SetDevice(nullptr);
}

void Runtime::Boot(const std::string& scene) {
    InstallSceneLoader(engine_);
    const std::string first = scene.empty() ? engine_.scenes.firstScene : scene;
    engine_.scenes.LoadNow(first);
}

void Runtime::SaveOnQuit() {
    if (savedOnQuit_) return;
    savedOnQuit_ = true;
    SaveStore();
}

void Runtime::SaveStore() {
    Prefs& prefs = engine_.Get<Prefs>();
    if (prefs.IsOpen()) prefs.Store().Save();
}

void Runtime::FollowHold(bool hold) {
    // Losing focus stops the game as the platform pauses an app, and so does
    // a full-screen advert: no frame runs and the sound is held until focus
    // returns and the advert is gone. The game's own time scale is left
    // alone, so a pause it chose is still there afterwards and nothing it
    // does can undo this one.
    if (hold == held_) return;
    held_ = hold;
    engine_.Get<AudioSystem>().SetPaused(held_);
}

void Runtime::FollowDeviceSettings() {
    const int timeout = engine_.Get<Device>().sleepTimeout;
    if (timeout == sleepTimeout_) return;
    sleepTimeout_ = timeout;
    backend_.KeepScreenOn(timeout == Device::NeverSleep);
}

void Runtime::FollowApplication() {
    Application& app = engine_.Get<Application>();
    if (app.quitRequested) quit_ = true;
    if (quit_) SaveOnQuit();
    for (const std::string& url : app.urlsToOpen)
        if (!backend_.OpenUrl(url))
            DeviceLog().warn("application: could not open {}", EscapeForLog(url));
    app.urlsToOpen.clear();
}

void Runtime::Present(RenderDevice* device, bool focused) {
    Advertising& ads = engine_.Get<Advertising>();
    if (device) {
        overlay_.Draw(*device, ads, CurrentScreen());
        checkout_.Draw(*device, engine_.Get<InAppStore>(), CurrentScreen());
        backend_.Present();
    }
    // A headless run presents its frames without pixels; an advert up in a
    // window without focus is not seen.
    if (focused && ads.Covering()) ads.ViewPresented();
}

void Runtime::Frame(double realDelta) {
    const glm::ivec2 size = backend_.OutputSize();
    ScreenState& screen = CurrentScreen();
    screen.width = size.x;
    screen.height = size.y;
    events_.clear();
    if (!backend_.Poll(events_)) {
        // The window is closing: the process may end as soon as this returns.
        quit_ = true;
        SaveOnQuit();
    }
    const bool focused = backend_.Focused();
    // A phone may end an app it has sent to the background without warning.
    if (!focused && focused_) SaveStore();
    focused_ = focused;
    Advertising& ads = engine_.Get<Advertising>();
    // The advertising network keeps real time through held frames too, so a
    // countdown runs while the game waits; not while the app is away.
    InAppStore& store = engine_.Get<InAppStore>();
    if (focused) {
        ads.Tick(std::min(realDelta, TimeState::kMaxDelta));
        store.Tick(std::min(realDelta, TimeState::kMaxDelta));
    }
    // The checkout sits above any advert, so it hears the input first.
    checkout_.TakeInput(store, screen, events_);
    overlay_.TakeInput(ads, screen, events_);
    FollowHold(!focused || ads.Covering() || store.Covering());
    RenderDevice* device = backend_.Renderer();
    if (held_) {
        // Shown as it stands (a window uncovered meanwhile is redrawn), not
        // run; under a full-screen advert, which hides it all, not drawn.
        if (device && !ads.Covering()) DrawFrame(engine_, *device);
        Present(device, focused);
        if (!focused) backend_.Idle();
        return;
    }
    RunFrame(engine_, realDelta, events_, device);
    Present(device, focused);
    FollowDeviceSettings();
    FollowApplication();
}

int Runtime::Run(uint64_t frameLimit) {
    double last = backend_.Now();
    const uint64_t end = frameLimit > 0 ? frames() + frameLimit : 0;
    while (!quit_ && (end == 0 || frames() < end)) {
        const double now = backend_.Now();
        Frame(now - last);
        last = now;
    }
    if (quit_) SaveOnQuit();
    return 0;
}

}  // namespace pg
