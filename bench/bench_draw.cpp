// Drawing cost of a busy level frame: about 150 sprites, a particle effect
// and a HUD of labels and images, drawn by the software renderer at 720x1280,
// and the same scene submitted to a device that draws nothing (the engine's
// own share). Heap allocations are counted per frame: C++ ones through the
// global operator new, SDL's own through its memory functions.
//
// BM_DrawScene/N draws LevelN itself at its busiest moment: the level is
// played by the autopilot for its first 40 seconds, the frame with the most
// sprites in play is found, and the level played again to that frame. The
// counter `overdraw` is the pixels written per frame over the screen's
// pixels, as the device counts each draw inside its clip; `blended` the
// share of those pixels that were blended. BM_DrawScreen/N draws the screens
// outside play the same way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "RegisterGame.h"
#include "Script.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/app/Frame.h"
#include "platform/app/Runtime.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlAllocations.h"
#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AllocCounter.h"

namespace {
using namespace pg;

class NullDevice final : public RenderDevice {
  public:
    glm::ivec2 OutputSize() const override { return {720, 1280}; }
    TextureId SpriteTexture(std::string_view, glm::vec2) override { return 1; }
    TextureId CreateText(std::string_view, const TextStyle&) override { return 2; }
    void ReleaseTexture(TextureId) override {}
    glm::ivec2 TextureSize(TextureId) const override { return {64, 64}; }
    void Clear(const glm::vec4&) override {}
    void FillRect(const ClipRect&, const glm::vec4&) override {}
    void Draw(TextureId, const DrawQuad& q) override { benchmark::DoNotOptimize(q); }
    void SetClip(const ClipRect*) override {}
    bool ReadPixels(std::vector<uint8_t>&) override { return false; }
    bool SavePng(const std::string&, Replace) override { return false; }
};

struct Level {
    Engine engine;
    // Plain pointers into objects the engine owns. They stay usable because this scene destroys
    // none of the objects it lists here.
    std::vector<Transform*> movers;
    Text* score = nullptr;

    Level() {
        Assets::SetRoots({PG_ASSETS_DIR});
        engine.CreateObject("Main Camera")->AddComponent<Camera>();
        Sprite("bg_space_1", {0, 0, 10}, -100);
        Sprite("ship", {0, -4.5f, -2}, 0);
        // A formation of chickens, their eggs, the ship's bullets and coins.
        const char* chickens[] = {"chicken_white", "chicken_red", "chicken_blue",
                                  "chicken_white_flap"};
        // Six rows of ten; i / 10 is meant as integer division. For i = 37 the column is 7 and the
        // row 3, which gives x = 1.55, y = 3.9 and, from 37 % 4 = 1, the red chicken.
        for (int i = 0; i < 60; ++i)
            movers.push_back(
                Sprite(chickens[i % 4], {-3 + (i % 10) * 0.65f, 1.5f + (i / 10) * 0.8f, 0.5f}, 0));
        // Five rows of eight, from (-2, -3.5) up to (1.5, 0.9).
        for (int i = 0; i < 40; ++i)
            movers.push_back(
                Sprite("bullet_gun1", {-2 + (i % 8) * 0.5f, -3.5f + (i / 8) * 1.1f, 0}, 0));
        for (int i = 0; i < 25; ++i)
            movers.push_back(Sprite("egg_white", {-3 + (i % 5) * 1.4f, -1 + (i / 5) * 0.5f, 1}, 0));
        for (int i = 0; i < 20; ++i) {
            Transform* t = Sprite("coin", {-3 + (i % 10) * 0.6f, -2 + (i / 10) * 0.6f, 1}, 0);
            // Angles run from 0 to 323 degrees in steps of 17, so every coin but the first is
            // drawn rotated.
            t->localEulerAngles.z = static_cast<float>(i * 17);
            movers.push_back(t);
        }
        GameObject* fx = engine.CreateObject("sparks");
        // Inactive while the fields below are filled in, so the effect first becomes active with
        // all its settings in place.
        fx->SetActive(false);
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->sprite = "spark";
        ps->looping = true;
        ps->emissionRate = 60;
        ps->startLifetime = {0.4f, 0.8f};
        ps->startSpeed = {1, 3};
        ps->startSize = {0.15f, 0.3f};
        // Alpha ends at 0, so the sparks fade out and need blending.
        ps->endColor = {1, 0.8f, 0.2f, 0};
        // Leaves headroom: 60 a second living at most 0.8 s is about 48 alive at once, and about
        // 36 on average.
        ps->maxParticles = 64;
        fx->SetActive(true);

        GameObject* canvas = engine.CreateObject("HUD");
        canvas->AddComponent<Canvas>();
        // Only this label's pointer is kept, because BM_DrawScoreChanging rewrites its text.
        score = Label(canvas, "SCORE 120500", {0.5f, 1}, {0, -50});
        Label(canvas, "WAVE 3/5", {0, 1}, {110, -110});
        Label(canvas, "x3", {1, 1}, {-110, -110});
        // Hearts sit at x = 50, 110 and 170; at 56 wide they leave a gap of 4.
        for (int i = 0; i < 3; ++i) Icon(canvas, "hud_heart", {0, 0}, {50.0f + i * 60, 50});
        Icon(canvas, "btn_pause", {1, 1}, {-50, -130});
    }
    // The caller decides whether the returned transform joins movers. The background and the ship
    // are left out and stay still.
    Transform* Sprite(const char* name, glm::vec3 at, int order) {
        GameObject* g = engine.CreateObject(name);
        g->transform.localPosition = at;
        auto* s = g->AddComponent<SpriteRenderer>();
        s->sprite = name;
        s->sortingOrder = order;
        return &g->transform;
    }
    Text* Label(GameObject* canvas, const char* text, glm::vec2 anchor, glm::vec2 at) {
        GameObject* g = engine.CreateObject(text, &canvas->transform);
        auto* rt = g->AddComponent<RectTransform>();
        // With both anchors on one point, sizeDelta is the full size of the box. With separate
        // anchors it would be added to the stretch between them.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = at;
        rt->sizeDelta = {200, 60};
        auto* t = g->AddComponent<Text>();
        t->text = text;
        t->fontSize = 36;
        t->outline = true;
        return t;
    }
    void Icon(GameObject* canvas, const char* sprite, glm::vec2 anchor, glm::vec2 at) {
        GameObject* g = engine.CreateObject(sprite, &canvas->transform);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = at;
        rt->sizeDelta = {56, 56};
        auto* img = g->AddComponent<Image>();
        img->sprite = sprite;
        img->preserveAspect = true;
    }
    // Game logic stand-in: everything drifts, so transforms change each frame.
    void Frame(RenderDevice& device, int n) {
        // The phase advances 0.05 radians a frame, so a sway repeats after about 126 frames and
        // carries an object at most about 0.4 units from its start. The scene stays equally busy
        // however long the run.
        const float phase = static_cast<float>(n) * 0.05f;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->localPosition.x += 0.01f * std::sin(phase + static_cast<float>(i));
        // The frame is stepped by hand. Starts come before updates, so on the first call
        // everything the constructor created is started before it updates, and drawing comes last,
        // when the positions are final.
        engine.BeginFrame(1.0 / 60);
        engine.RunStarts();
        engine.RunUpdates();
        DrawFrame(engine, device);
        engine.EndFrame();
    }
};

// Expects the device's statistics to cover exactly `frames` frames. A 720x1280 screen has 921,600
// pixels, so 18,432,000 pixels written over 10 frames give an overdraw of 2.
void CountOverdraw(benchmark::State& state, const RenderDevice& device, double frames) {
    const glm::ivec2 out = device.OutputSize();
    const double screen = static_cast<double>(out.x) * static_cast<double>(out.y) * frames;
    const DrawStats& stats = device.Stats();
    state.counters["overdraw"] = stats.pixels / screen;
    // A device that has counted no pixels reports 0 here, where the division would give NaN.
    state.counters["blended"] = stats.pixels > 0 ? stats.blendedPixels / stats.pixels : 0;
    state.counters["draws_per_frame"] = static_cast<double>(stats.draws) / frames;
}

// Shared by the software and submit-only benchmarks so that both measure the same sequence of
// frames. The frame number runs on from the warm-up into the timed loop, which keeps the motion
// continuous.
void Run(benchmark::State& state, RenderDevice& device, Level& level) {
    int n = 0;
    for (int i = 0; i < 30; ++i) level.Frame(device, n++);  // rasterise everything once
    const int64_t heap = HeapAllocations();
    const int64_t sdl = SdlAllocations();
    // Dropping the warm-up's draws makes the totals match the iteration count they are divided by.
    device.ResetStats();
    for (auto _ : state) level.Frame(device, n++);
    const double frames = static_cast<double>(state.iterations());
    CountOverdraw(state, device, frames);
    state.counters["allocs_per_frame"] = static_cast<double>(HeapAllocations() - heap) / frames;
    state.counters["sdl_allocs_per_frame"] = static_cast<double>(SdlAllocations() - sdl) / frames;
    // A snapshot after the last frame, not an average.
    state.counters["sprites"] = static_cast<double>(level.engine.Get<Renderer>().SpriteCount());
}

void BM_DrawLevelSoftware(benchmark::State& state) {
    auto device = SdlRenderDevice::Offscreen(720, 1280);
    if (!device) {
        // The return matters: after SkipWithError the timing loop must not be relied on, and there
        // is no device to draw with.
        state.SkipWithError("no software renderer");
        return;
    }
    Level level;
    Run(state, *device, level);
    // A total for the device, not a figure per frame.
    state.counters["rasterisations"] = device->SpriteRasterisations();
}
BENCHMARK(BM_DrawLevelSoftware)->Unit(benchmark::kMillisecond);

// Same scene and same loop as BM_DrawLevelSoftware, so the difference between the two times is
// roughly the software device's share.
void BM_DrawLevelSubmitOnly(benchmark::State& state) {
    NullDevice device;
    Level level;
    Run(state, device, level);
}
BENCHMARK(BM_DrawLevelSubmitOnly)->Unit(benchmark::kMicrosecond);

// The score label changing every frame: one text render per frame.
void BM_DrawScoreChanging(benchmark::State& state) {
    auto device = SdlRenderDevice::Offscreen(720, 1280);
    Level level;
    int n = 0;
    for (int i = 0; i < 30; ++i) level.Frame(*device, n++);
    for (auto _ : state) {
        // n is already 30 here, so the first timed text is "SCORE 120530", and each frame's text
        // differs from the last.
        level.score->text = "SCORE " + std::to_string(120500 + n);
        level.Frame(*device, n++);
    }
    state.counters["texts"] = device->TextsRendered();
}
BENCHMARK(BM_DrawScoreChanging)->Unit(benchmark::kMillisecond);

// A level played headless with the autopilot, frame by frame, drawing
// nothing; the bench draws it when it has got where it should.
struct PlayedLevel {
    // Declared before runtime and pilot, which are built on it: members are destroyed in reverse
    // order, so the backend outlives both.
    HeadlessBackend backend{720, 1280, false};
    // Takes its time from the backend, not the wall clock. The lambda captures this, so a
    // PlayedLevel must stay where it was built.
    HeadlessAudioDevice audio{[this] { return backend.Now(); }};
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<Autopilot> pilot;

    explicit PlayedLevel(int level) {
        audio.SetRecording(false);
        backend.SetAudio(&audio);
        runtime = std::make_unique<Runtime>(backend, 7);
        runtime->Boot("Level" + std::to_string(level));
        if (TrackingSceneController::THIS())
            TrackingSceneController::THIS()->gameState = GameState::AdventureScene;
        pilot = std::make_unique<Autopilot>(backend);
    }
    void Step() {
        pilot->Steer(runtime->engine(), 1.0f / 60);
        runtime->Frame(1.0 / 60);
    }
    size_t Sprites() { return runtime->engine().Get<Renderer>().SpriteCount(); }
};

void BM_DrawScene(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Assets::SetRoots({PG_ASSETS_DIR});
    RegisterGameTypes();
    long busiest = 0;
    size_t most = 0;
    {
        PlayedLevel scan(level);
        for (long f = 0; f < 40 * 60 && !scan.runtime->QuitRequested(); ++f) {
            scan.Step();
            if (scan.Sprites() > most) most = scan.Sprites(), busiest = f;
        }
    }
    PlayedLevel played(level);
    for (long f = 0; f <= busiest; ++f) played.Step();
    auto device = SdlRenderDevice::Offscreen(720, 1280);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    Engine& engine = played.runtime->engine();
    for (int i = 0; i < 10; ++i) DrawFrame(engine, *device);  // its rasters made and fitted
    device->ResetStats();
    for (auto _ : state) DrawFrame(engine, *device);
    CountOverdraw(state, *device, static_cast<double>(state.iterations()));
    state.counters["sprites"] = static_cast<double>(played.Sprites());
    state.counters["at_second"] = static_cast<double>(busiest) / 60.0;
}
BENCHMARK(BM_DrawScene)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// BM_DrawScreen/N draws a screen outside play as a player sees it, the whole
// frame (a window draws again only what changed; this is what a frame of it
// costs when all of it is drawn): 0 the home screen once its chickens are
// all in, 1 Level1's defeat panel (the ship left idle loses it to the mine)
// and 2 its victory panel (the autopilot wins it), each a second and a half
// after it opened, 3 the level map, 4 the pause panel over Level1, 5 the
// prize wheel, 6 the coin store and 7 the daily gift's pop-up with its rays
// turning, over the home screen. The same counters as BM_DrawScene, to hold
// each against a level's cost.
struct Screen {
    const char* scene;
    int panel;           // Level1's panel to wait for: 0 none, 1 defeat, 2 victory
    const char* script;  // the player's input (the simulator's script form)
    double seconds;      // how long to play before drawing, with no panel to wait for
};
constexpr Screen kScreens[] = {
    {"Main", 0, "", 3},
    {"Level1", 1, "", 0},
    {"Level1", 2, "", 0},
    {"Map_Level", 0, "", 3},
    {"Level1", 0, "2 back", 3},
    {"Main", 0, "1 click btn_Wheel", 2},
    {"Main", 0, "1 click btn_Shop", 2},
    {"Main", 0, "1 click btn_DailyGift", 4.5},
};

void BM_DrawScreen(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    Assets::SetRoots({PG_ASSETS_DIR});
    RegisterGameTypes();
    HeadlessBackend backend{720, 1280, false};
    HeadlessAudioDevice audio{[&backend] { return backend.Now(); }};
    audio.SetRecording(false);
    backend.SetAudio(&audio);
    Runtime runtime(backend, 7);
    Engine& engine = runtime.engine();
    Autopilot pilot(backend);
    sim::Script script;
    std::string error;
    if (!sim::ParseScript(screen.script, "bench", script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    sim::ScriptPlayer player(script, 60);
    runtime.Boot(screen.scene);
    if (TrackingSceneController::THIS())
        TrackingSceneController::THIS()->gameState = GameState::AdventureScene;
    const auto open = [&] {
        const GameManagerBehavior* gm = GameManagerBehavior::InScene();
        const GameObject* panel = !gm                 ? nullptr
                                  : screen.panel == 1 ? gm->panel_Defeat.Get()
                                                      : gm->panel_Victory.Get();
        return panel && panel->activeInHierarchy();
    };
    const long frames = screen.panel ? 240 * 60 : std::lround(screen.seconds * 60);
    long f = 0;
    for (; f < frames && !(screen.panel && open()); ++f) {
        if (screen.panel == 2) pilot.Steer(engine, 1.0f / 60);
        if (!player.Step(f, engine, backend, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        runtime.Frame(1.0 / 60);
    }
    if (screen.panel) {
        if (!open()) {
            state.SkipWithError("the panel never opened");
            return;
        }
        for (int g = 0; g < 90; ++g) runtime.Frame(1.0 / 60);
    }
    auto device = SdlRenderDevice::Offscreen(720, 1280);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (int i = 0; i < 10; ++i) DrawFrame(engine, *device);  // its rasters made and fitted
    device->ResetStats();
    for (auto _ : state) DrawFrame(engine, *device);
    CountOverdraw(state, *device, static_cast<double>(state.iterations()));
    state.counters["sprites"] = static_cast<double>(engine.Get<Renderer>().SpriteCount());
}
BENCHMARK(BM_DrawScreen)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Comes before any benchmark creates an SDL device, so SDL's allocations are counted from the
    // start. This call is why main is written out here.
    pg::CountSdlAllocations();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
