// Arbitrary bytes as the other files the checked JSON reader serves: an
// animator controller and a sound recipe. A bad file must end in a DataError
// and nothing else: no crash, no hang, no undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "synth/Recipe.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pg::DeviceLog().set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        pg::AnimatorController::Parse(text, "fuzz.json");
    } catch (const pg::DataError&) {
    }
    try {
        pg::synth::PatchLibrary library;
        if (pg::synth::RecipeType(text, "fuzz.json") == "patches") {
            pg::synth::ParsePatchLibrary(text, "fuzz.json", library);
        } else {
            pg::synth::ParseClip(text, "fuzz.json", "Fuzz", library);
        }
    } catch (const pg::DataError&) {
    }
    return 0;
}
