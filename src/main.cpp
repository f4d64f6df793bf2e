// Plumeguard for the desktop: an SDL window, the mouse as the finger, Escape
// as the back key.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "RegisterGame.h"
#include "platform/app/Runtime.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlPaths.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/store/Prefs.h"

namespace {

// Runs the game until its window closes; the engine, with every save the
// game makes as it ends, is gone when this returns.
int Play(pg::SdlBackend& backend, uint64_t seed, const std::string& scene, uint64_t frames) {
    pg::Runtime runtime(backend, seed);
    pg::DeviceLog().info("random seed {}", seed);
    for (const std::string& root : pg::Assets::Roots())
        pg::DeviceLog().info("assets from {}", pg::EscapeForLog(root));
    const std::string saveFolder = pg::SdlSaveFolder();
    if (!saveFolder.empty()) runtime.engine().Get<pg::Prefs>().Open(saveFolder);
    try {
        runtime.Boot(scene);
    } catch (const pg::DataError& e) {
        std::fprintf(stderr, "plumeguard: %s\n", e.what());
        return 1;
    }
    return runtime.Run(frames);
}

}  // namespace

int main(int argc, char** argv) {
    pg::Assets::SetRoots(pg::Assets::DefaultRoots(argv[0]));
    pg::RegisterGameTypes();
    std::string scene;
    uint64_t frames = 0;  // 0: until the window closes
    // Each launch plays its own draws; --seed repeats one (the log names it).
    uint64_t seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    const auto usage = [](const std::string& error) {
        std::fprintf(stderr,
                     "plumeguard: %s\nusage: plumeguard [--scene NAME] [--seed N] [--frames N]\n",
                     error.c_str());
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool known = a == "--scene" || a == "--seed" || a == "--frames";
        if (!known) return usage("unknown option '" + a + "'");
        if (i + 1 >= argc) return usage(a + " needs a value");
        const std::string v = argv[++i];
        // The whole text as a whole number from 0, or the option is refused.
        const auto whole = [&](uint64_t& out) {
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            return ec == std::errc() && end == v.data() + v.size() && !v.empty();
        };
        if (a == "--scene") {
            scene = v;
        } else if (a == "--seed") {
            if (!whole(seed))
                return usage("--seed: expected a whole number from 0, not '" + v + "'");
        } else if (!whole(frames)) {
            // --frames: for checks without a person at the window, e.g. an
            // installed copy under SDL's dummy drivers.
            return usage("--frames: expected a whole number from 0, not '" + v + "'");
        }
    }
    auto backend = pg::SdlBackend::Create();
    if (!backend) {
        std::fprintf(stderr, "plumeguard: no window could be opened (see the log above)\n");
        return 1;
    }
    // Silence is better than no game: without a sound device, play on.
    auto audio = pg::SdlAudioDevice::Open();
    backend->SetAudio(audio.get());
    const int code = Play(*backend, seed, scene, frames);

    // The game and its saves are done with. Closing the sound device waits
    // for its buffers to drain, though only silence is left: SDL's audio
    // thread sleeps two buffer lengths, its ALSA output two more, and the
    // device or sound server behind can hold the close longer. So the
    // process ends without closing it and the system takes the device back.
    // The window goes first, so it vanishes at once.
    if (audio) audio->SetPaused(true);
    backend.reset();
    std::fflush(nullptr);
    std::_Exit(code);
}
