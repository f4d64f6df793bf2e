// From nothing to the first drawn frame of the showcase scene and of the
// levels, with the software renderer at phone size: engine, scene load, the
// pools made before play, every sprite of the scene rasterised, text, first
// draw.
#include <benchmark/benchmark.h>

#include "RegisterGame.h"
#include "platform/app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Assets.h"
#include "platform/data/SceneLoader.h"

namespace {
using namespace pg;

void BM_StartToFirstFrame(benchmark::State& state, const char* scene) {
    Assets::SetRoots({PG_ASSETS_DIR});
    UseSdlOffscreenDevices();
    RegisterGameTypes();
    for (auto _ : state) {
        HeadlessBackend backend(720, 1280, true);
        Runtime runtime(backend);
        runtime.Boot(scene);
        runtime.Frame(1.0 / 60);
    }
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, Demo, "Demo")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, Level1, "Level1")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, Level5, "Level5")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// What the app opens first, with its 23 buttons and the before-play panel.
BENCHMARK_CAPTURE(BM_StartToFirstFrame, Map_Level, "Map_Level")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_SceneLoad(benchmark::State& state, const char* scene) {
    Assets::SetRoots({PG_ASSETS_DIR});
    RegisterGameTypes();
    HeadlessBackend backend(720, 1280, false);
    Runtime runtime(backend);
    runtime.Boot(scene);
    for (auto _ : state) runtime.engine().scenes.LoadNow(scene);
}
BENCHMARK_CAPTURE(BM_SceneLoad, Demo, "Demo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, Map_Level, "Map_Level")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
