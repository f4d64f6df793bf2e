// Plumeguard for the desktop: an SDL window, the mouse as the finger, Escape
// as the back key.
#include <cstdio>
#include <cstdlib>
#include <memory>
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
#include "platform/services/Advertising.h"
#include "platform/services/HouseAds.h"
#include "platform/store/Prefs.h"

namespace {

constexpr const char* kUsage =
    "usage: plumeguard [--scene NAME] [--seed N] [--frames N] [--ads MODE]\n"
    "  --scene NAME  open this scene instead of the first one\n"
    "  --seed N      play this launch's random draws again (the log names each launch's)\n"
    "  --frames N    stop after N frames\n"
    "  --ads MODE    how the house adverts behave: normal (the default), nofill (no\n"
    "                advert ever loads), failshow (every show fails), slow (loads take\n"
    "                5 s), closeearly (an advert closes before its countdown ends)\n"
    "  --help        this text\n";

// Runs the game until its window closes; the engine, with every save the
// game makes as it ends, is gone when this returns.
int Play(pg::SdlBackend& backend, uint64_t seed, const std::string& scene, uint64_t frames,
         pg::HouseAds::Mode ads) {
    pg::Runtime runtime(backend, seed);
    runtime.engine().Get<pg::Advertising>().SetNetwork(std::make_unique<pg::HouseAds>(ads));
    if (ads != pg::HouseAds::Mode::Normal)
        pg::DeviceLog().info("house adverts in {} mode", pg::HouseAds::ModeName(ads));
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
    pg::HouseAds::Mode ads = pg::HouseAds::Mode::Normal;
    // Each launch plays its own draws; --seed repeats one (the log names it).
    uint64_t seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--scene" && i + 1 < argc) {
            scene = argv[++i];
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--frames" && i + 1 < argc) {
            // For checks without a person at the window, e.g. an installed
            // copy under SDL's dummy drivers.
            frames = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--ads" && i + 1 < argc) {
            const std::string mode = argv[++i];
            if (!pg::HouseAds::ParseMode(mode, ads)) {
                std::fprintf(stderr, "plumeguard: --ads: expected one of %s, not '%s'\n%s",
                             pg::HouseAds::kModeNames, mode.c_str(), kUsage);
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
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
    const int code = Play(*backend, seed, scene, frames, ads);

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
