// Arbitrary bytes as a scene file, loaded into a fresh engine. A bad file
// must end in a DataError and nothing else: no crash, no leak, no undefined
// behaviour, nothing of the failed scene left in play. A good one is woken,
// run for a frame and copied, so its resolved references get exercised too.
// The behaviours are the data tests' own (DataTestTypes.h), with a field
// of every kind the loader reads. Templates come from the data tests' fixtures (self references,
// templates inside templates, a cycle, broken files).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/DataTestTypes.h"
#include "platform/data/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pg::datatest::RegisterDataTestTypes();
    pg::Assets::SetRoots({PG_FUZZ_ASSETS});
    pg::DeviceLog().set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pg;
    // The test types note every wake; one input's notes are enough.
    datatest::WakeLog().clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine engine;
    std::vector<GameObject*> roots;
    try {
        roots = LoadObjectsFromString(engine, text, "fuzz.json");
    } catch (const DataError&) {
        for (const auto& o : engine.Objects())
            if (!o->IsDestroyed() || o->activeInHierarchy()) __builtin_trap();
        return 0;
    }
    engine.BeginFrame(0.02);
    engine.RunStarts();
    engine.BeginFrame(0.02);
    engine.RunStarts();
    engine.RunUpdates();
    if (!roots.empty()) engine.Instantiate(*roots.front());
    engine.EndFrame();
    return 0;
}
