// Plumeguard in a browser: the same game as the desktop's, on the page's
// canvas. The page (web/site/index.html) hands the address's options in as
// arguments: scene, seed, ads, store and drawing, as the desktop's --scene,
// --seed, --ads, --store and --drawing.
#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "GameIdentity.h"
#include "RegisterGame.h"
#include "gamebase/SaveKeys.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/app/Locate.h"
#include "platform/app/Runtime.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/web/WebBackend.h"
#include "platform/backend/web/WebServices.h"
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

// The page's side, in web/library_plumeguard.js.
extern "C" {
void pg_page_notice(const char* text);
void pg_page_first_frame();
void pg_page_closed();
double pg_canvas_css_width();
double pg_canvas_css_height();
}

namespace {

// The save folder, in memory and mirrored to the browser's storage; the page
// fills it from there before the game starts.
constexpr const char* kSaveFolder = "/save";

struct Options {
    std::string scene;
    uint64_t seed = 0;
    pg::HouseAds::Mode ads = pg::HouseAds::Mode::Normal;
    pg::TestStore::Mode store = pg::TestStore::Mode::Normal;
    pg::SdlRenderDevice::Drawing drawing = pg::SdlRenderDevice::Drawing::Auto;
};

// The page passes only options it knows; one it cannot read is said on the
// page and left at its default.
Options ParseArgs(int argc, char** argv) {
    Options o;
    o.seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        bool ok = true;
        if (a == "--scene") {
            o.scene = v;
        } else if (a == "--seed") {
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            ok = ec == std::errc() && end == v.data() + v.size() && !v.empty();
        } else if (a == "--ads") {
            ok = pg::HouseAds::ParseMode(v, o.ads);
        } else if (a == "--store") {
            ok = pg::TestStore::ParseMode(v, o.store);
        } else if (a == "--drawing") {
            ok = pg::SdlRenderDevice::ParseDrawing(v, o.drawing);
        } else {
            ok = false;
        }
        if (!ok) {
            const std::string text = "Ignored the address's " + a.substr(2) + "=" + v;
            pg::DeviceLog().warn("{}", pg::EscapeForLog(text));
            pg_page_notice(text.c_str());
        }
    }
    return o;
}

struct App {
    std::unique_ptr<pg::WebBackend> backend;
    std::unique_ptr<pg::SdlAudioDevice> audio;
    std::unique_ptr<pg::Runtime> runtime;
    pg::WebFileMirror mirror{kSaveFolder};
    double last = 0;
    // Time spent in the game's frames (logic and drawing), for measuring.
    double busyMs = 0;
    uint64_t busyFrames = 0;
    bool drawn = false;
    bool closed = false;

    void Frame() {
        if (closed) return;
        const double now = backend->Now();
        runtime->Frame(now - last);
        last = now;
        busyMs += 1000 * (backend->Now() - now);
        ++busyFrames;
        if (!drawn) {
            drawn = true;
            pg_page_first_frame();
        }
        if (runtime->QuitRequested()) {
            // The game's own exit: its saves are made; the page says so.
            closed = true;
            emscripten_cancel_main_loop();
            if (audio) audio->SetPaused(true);
            pg_page_closed();
        }
    }
};

App* app = nullptr;

void OpenSaveFolder(App& a) {
    pg::RealFileSystem& files = pg::RealFileSystem::Instance();
    if (!files.MakeFolder(kSaveFolder)) return;
    if (pg::WebFileMirror::Refused()) {
        constexpr const char* kText =
            "This browser keeps no storage for the game: progress will not be kept.";
        pg::DeviceLog().warn("saves: {}", kText);
        pg_page_notice(kText);
    } else {
        files.SetMirror(&a.mirror);
    }
    a.runtime->engine().Get<pg::Prefs>().Open(kSaveFolder);
}

}  // namespace

extern "C" {

// The test hook's state: the fields the simulator's --json has of the same
// names, and the writes still on their way to storage.
EMSCRIPTEN_KEEPALIVE const char* pg_web_state() {
    static std::string text;
    nlohmann::json j;
    if (app && app->runtime) {
        pg::Engine& engine = app->runtime->engine();
        j["scene"] = engine.scenes.Active().name;
        j["state"] = pg::TrackingSceneController::THIS()
                         ? pg::GameStateName(pg::TrackingSceneController::THIS()->gameState)
                         : "none";
        j["gold"] = pg::Saved::Gold();
        auto& saved = j["saved"] = nlohmann::json::object();
        for (const auto& [key, value] : engine.Get<pg::Prefs>().Store().Entries()) {
            if (const auto* i = std::get_if<std::int32_t>(&value))
                saved[key] = *i;
            else
                saved[key] = std::get<std::string>(value);
        }
        j["frames"] = app->runtime->frames();
        j["busy_ms"] = app->busyMs;
        j["busy_frames"] = app->busyFrames;
        j["held"] = app->runtime->Held();
    }
    j["unstored"] = pg::WebFileMirror::Pending();
    text = j.dump();
    return text.c_str();
}

// Where a named object is, in output pixels from the canvas's top left,
// with the output's size, so the page can turn it into CSS pixels; "null"
// when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* pg_web_where(const char* name) {
    static std::string text;
    text = "null";
    if (!app || !app->runtime) return text.c_str();
    const glm::ivec2 size = app->backend->OutputSize();
    if (auto p = pg::LocateOnScreen(app->runtime->engine(), name)) {
        text = nlohmann::json{{"x", p->x},
                              {"y", static_cast<float>(size.y) - p->y},
                              {"width", size.x},
                              {"height", size.y}}
                   .dump();
    }
    return text.c_str();
}
}

int main(int argc, char** argv) {
    const Options o = ParseArgs(argc, argv);
    pg::Assets::SetRoots({"/assets"});
    pg::RegisterGameTypes();

    app = new App();  // lives as long as the page
    pg::SdlBackend::Options window;
    window.title = pg::game::kTitle;
    window.drawing = o.drawing;
    window.width = static_cast<int>(pg_canvas_css_width());
    window.height = static_cast<int>(pg_canvas_css_height());
    app->backend = pg::WebBackend::Create(window);
    if (!app->backend) {
        pg_page_notice("This browser cannot draw the game.");
        return 1;
    }
    // Silence is better than no game. The page resumes the sound at the
    // first touch, as browsers require.
    app->audio = pg::SdlAudioDevice::Open();
    app->backend->Sdl().SetAudio(app->audio.get());
    app->runtime = std::make_unique<pg::Runtime>(*app->backend, o.seed);
    pg::Engine& engine = app->runtime->engine();
    engine.Get<pg::Advertising>().SetNetwork(std::make_unique<pg::HouseAds>(o.ads));
    if (o.ads != pg::HouseAds::Mode::Normal)
        pg::DeviceLog().info("house adverts in {} mode", pg::HouseAds::ModeName(o.ads));
    engine.Get<pg::InAppStore>().SetBackend(std::make_unique<pg::TestStore>(o.store, -1));
    if (o.store != pg::TestStore::Mode::Normal)
        pg::DeviceLog().info("test store in {} mode", pg::TestStore::ModeName(o.store));
    pg::DeviceLog().info("random seed {}", o.seed);
    OpenSaveFolder(*app);
    // A browser has no push inbox: nothing arrives, and the game goes on.
    engine.Get<pg::MessagingService>().UseSource(std::make_unique<pg::MessageQueue>());
    pg::DeviceLog().info("push messages: a browser has no inbox; none will arrive");
    engine.Get<pg::Sharing>().UseDesk(std::make_unique<pg::WebShareDesk>());
    try {
        app->runtime->Boot(o.scene);
    } catch (const pg::DataError& e) {
        std::fprintf(stderr, "plumeguard: %s\n", e.what());
        pg_page_notice(e.what());
        return 1;
    }
    // A page hidden runs no animation frames: one frame now holds the game
    // and writes the store, as focus loss does on a phone.
    app->backend->OnVisibility([](bool) { app->Frame(); });
    app->last = app->backend->Now();
    emscripten_set_main_loop([] { app->Frame(); }, 0, 0);
    return 0;
}
