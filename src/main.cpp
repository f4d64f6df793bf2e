// Plumeguard for the desktop: an SDL window, the mouse as the finger, Escape
// as the back key.
#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "GameIdentity.h"
#include "RegisterGame.h"
#include "platform/app/Runtime.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/desktop/DesktopNotifier.h"
#include "platform/backend/desktop/DesktopShareDesk.h"
#include "platform/backend/sdl/MemoryReport.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlPaths.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/services/Advertising.h"
#include "platform/services/HouseAds.h"
#include "platform/services/InAppStore.h"
#include "platform/services/Messaging.h"
#include "platform/services/Sharing.h"
#include "platform/services/TestStore.h"
#include "platform/store/FileSystem.h"
#include "platform/store/Prefs.h"

namespace {

constexpr const char* kUsage =
    "usage: plumeguard [--scene NAME] [--seed N] [--frames N] [--save-folder DIR] [--ads MODE]\n"
    "                  [--store MODE] [--window WxH] [--drawing HOW] [--memory-report]\n"
    "  --scene NAME        open this scene of assets/scenes/build.json first\n"
    "  --seed N            play with this random seed (each launch logs its own)\n"
    "  --frames N          quit by itself after N frames\n"
    "  --save-folder DIR   keep progress, analytics.jsonl and the push inbox/ in DIR\n"
    "                      (default ~/.local/share/plumeguard/)\n"
    "  --ads MODE          how the house adverts behave: normal (the default), nofill\n"
    "                      (no advert ever loads), failshow (every show fails), slow\n"
    "                      (loads take 5 s), closeearly (an advert closes before its\n"
    "                      countdown ends)\n"
    "  --store MODE        how the test store behaves: normal (the default; a checkout\n"
    "                      answered Buy pays), decline (every payment is declined),\n"
    "                      cancel (every checkout ends as cancelled), uninitialised\n"
    "                      (the store never starts); its ledger is store_ledger.json\n"
    "                      in the save folder\n"
    "  --window WxH        open the window this many pixels wide and high (default\n"
    "                      540x960, made smaller to fit the display)\n"
    "  --drawing HOW       how the window is drawn: auto (the default; the graphics\n"
    "                      driver, unless it draws on the CPU itself, as Mesa's\n"
    "                      llvmpipe does, when SDL's software renderer costs less),\n"
    "                      gpu (always the graphics driver) or software\n"
    "  --memory-report     at the end, print the frames presented, the CPU time they\n"
    "                      took and where the memory went\n"
    "  --help              print this and quit\n";

struct Options {
    std::string scene;
    uint64_t seed = 0;
    uint64_t frames = 0;  // 0: until the window closes
    std::string saveFolder;
    pg::HouseAds::Mode ads = pg::HouseAds::Mode::Normal;
    pg::TestStore::Mode store = pg::TestStore::Mode::Normal;
    int width = 0, height = 0;  // 0: the back end's default
    pg::SdlRenderDevice::Drawing drawing = pg::SdlRenderDevice::Drawing::Auto;
    bool memoryReport = false;
    bool help = false;
};

// CPU seconds the process has used, all its threads (the driver's too).
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// Runs the game until its window closes; the engine, with every save the
// game makes as it ends, is gone when this returns.
int Play(pg::SdlBackend& backend, const pg::SdlAudioDevice* audio, const Options& o) {
    pg::Runtime runtime(backend, o.seed);
    runtime.engine().Get<pg::Advertising>().SetNetwork(std::make_unique<pg::HouseAds>(o.ads));
    if (o.ads != pg::HouseAds::Mode::Normal)
        pg::DeviceLog().info("house adverts in {} mode", pg::HouseAds::ModeName(o.ads));
    // A person at the window answers the checkout.
    runtime.engine().Get<pg::InAppStore>().SetBackend(std::make_unique<pg::TestStore>(o.store, -1));
    if (o.store != pg::TestStore::Mode::Normal)
        pg::DeviceLog().info("test store in {} mode", pg::TestStore::ModeName(o.store));
    pg::DeviceLog().info("random seed {}", o.seed);
    for (const std::string& root : pg::Assets::Roots())
        pg::DeviceLog().info("assets from {}", pg::EscapeForLog(root));
    if (!o.saveFolder.empty() && !pg::RealFileSystem::Instance().MakeFolder(o.saveFolder)) {
        std::fprintf(stderr, "plumeguard: --save-folder: cannot use %s\n", o.saveFolder.c_str());
        return 1;
    }
    const std::string saveFolder =
        o.saveFolder.empty() ? pg::SdlSaveFolder(pg::game::kFolderName) : o.saveFolder;
    if (!saveFolder.empty()) runtime.engine().Get<pg::Prefs>().Open(saveFolder);
    // F12 saves a picture of the window beside the saves.
    backend.SetScreenshotFolder(saveFolder, pg::game::kFolderName);
    // Push messages with a notification also show on the desktop.
    runtime.engine().Get<pg::MessagingService>().UseNotifier(
        std::make_unique<pg::DesktopNotifier>(pg::game::kTitle, pg::game::kAppId));
    // The share sheet: its text on the window's clipboard, the save folder
    // (and nothing outside it) shown in the file manager.
    runtime.engine().Get<pg::Sharing>().UseDesk(std::make_unique<pg::DesktopShareDesk>(
        std::make_unique<pg::FolderOpener>(saveFolder),
        [&backend](const std::string& text) { return backend.SetClipboardText(text); }));
    try {
        runtime.Boot(o.scene);
    } catch (const pg::DataError& e) {
        std::fprintf(stderr, "plumeguard: %s\n", e.what());
        return 1;
    }
    const double cpu0 = CpuSeconds(), wall0 = backend.Now();
    const uint64_t frames0 = runtime.frames();
    const int code = runtime.Run(o.frames);
    if (o.memoryReport) {
        const uint64_t frames = runtime.frames() - frames0;
        const double cpu = CpuSeconds() - cpu0;
        std::printf("frames: %llu presented in %.2f s, %.2f s of CPU, %.2f ms a frame\n",
                    static_cast<unsigned long long>(frames), backend.Now() - wall0, cpu,
                    frames ? 1000 * cpu / static_cast<double>(frames) : 0.0);
        std::fputs(pg::MemoryReport(backend.Device(), audio).c_str(), stdout);
    }
    return code;
}

// False, with the bad argument named, when the command line is not one of ours.
bool ParseArgs(int argc, char** argv, Options& o) {
    const auto refuse = [](const std::string& error) {
        std::fprintf(stderr, "plumeguard: %s\n%s", error.c_str(), kUsage);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            o.help = true;
            continue;
        }
        if (a == "--memory-report") {
            o.memoryReport = true;
            continue;
        }
        const bool known = a == "--scene" || a == "--seed" || a == "--frames" ||
                           a == "--save-folder" || a == "--ads" || a == "--store" ||
                           a == "--window" || a == "--drawing";
        if (!known) return refuse("unknown option '" + a + "'");
        if (i + 1 >= argc) return refuse(a + " needs a value");
        const std::string v = argv[++i];
        // The whole text as a whole number from 0, or the option is refused.
        const auto whole = [&](uint64_t& out) {
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            return ec == std::errc() && end == v.data() + v.size() && !v.empty();
        };
        if (a == "--scene") {
            if (v.empty()) return refuse("--scene: expected a scene name");
            o.scene = v;
        } else if (a == "--seed") {
            if (!whole(o.seed))
                return refuse("--seed: expected a whole number from 0, not '" + v + "'");
        } else if (a == "--frames") {
            // For checks without a person at the window, e.g. an installed
            // copy under SDL's dummy drivers.
            if (!whole(o.frames))
                return refuse("--frames: expected a whole number from 0, not '" + v + "'");
        } else if (a == "--window") {
            const size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            const auto number = [](std::string_view t, uint64_t& out) {
                const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
                return ec == std::errc() && end == t.data() + t.size() && !t.empty();
            };
            if (x == std::string::npos || !number(std::string_view(v).substr(0, x), w) ||
                !number(std::string_view(v).substr(x + 1), h) || w < 180 || h < 240 || w > 8192 ||
                h > 8192)
                return refuse("--window: expected WIDTHxHEIGHT from 180x240 up, not '" + v + "'");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--drawing") {
            if (!pg::SdlRenderDevice::ParseDrawing(v, o.drawing))
                return refuse(std::string("--drawing: expected one of ") +
                              pg::SdlRenderDevice::kDrawingNames + ", not '" + v + "'");
        } else if (a == "--ads") {
            if (!pg::HouseAds::ParseMode(v, o.ads))
                return refuse(std::string("--ads: expected one of ") + pg::HouseAds::kModeNames +
                              ", not '" + v + "'");
        } else if (a == "--store") {
            if (!pg::TestStore::ParseMode(v, o.store))
                return refuse(std::string("--store: expected one of ") + pg::TestStore::kModeNames +
                              ", not '" + v + "'");
        } else {
            if (v.empty()) return refuse("--save-folder needs a folder");
            o.saveFolder = v;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Each launch plays its own draws; --seed repeats one (the log names it).
    options.seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    if (!ParseArgs(argc, argv, options)) return 2;
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    pg::Assets::SetRoots(pg::Assets::DefaultRoots(argv[0]));
    pg::RegisterGameTypes();
    pg::SdlBackend::Options window;
    window.title = pg::game::kTitle;
    window.icon = pg::game::kIcon;
    window.drawing = options.drawing;
    if (options.width > 0) {
        window.width = options.width;
        window.height = options.height;
    }
    auto backend = pg::SdlBackend::Create(window);
    if (!backend) {
        std::fprintf(stderr, "plumeguard: no window could be opened (see the log above)\n");
        return 1;
    }
    // Silence is better than no game: without a sound device, play on.
    auto audio = pg::SdlAudioDevice::Open();
    backend->SetAudio(audio.get());
    const int code = Play(*backend, audio.get(), options);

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
