#include "Play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Autopilot.h"
#include "GameIdentity.h"
#include "Moment.h"
#include "RegisterGame.h"
#include "Replay.h"
#include "gamebase/SaveKeys.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/app/Runtime.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlPaths.h"
#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Assets.h"
#include "platform/data/DataError.h"
#include "platform/services/Advertising.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/HouseAds.h"
#include "platform/services/InAppStore.h"
#include "platform/services/TestStore.h"
#include "platform/store/FileSystem.h"
#include "platform/store/Prefs.h"
#include "support/AllocCounter.h"

namespace pg::sim {
namespace {

// True once the play has ended.
bool ReadOutcome(Outcome& out) {
    auto* gm = GameManagerBehavior::InScene();
    if (!gm || gm->scenesValue == 0) return false;
    out.score = gm->Score();
    out.coins = GameManagerBehavior::CoinsEarn();
    out.time = gm->TIME();
    out.wave = gm->Wave();
    if (!gm->gameOver) return false;
    out.value = gm->checkDefeat ? "defeat" : "victory";
    return true;
}

// The tracker's mode at the end, the two play modes as --state spells them;
// "none" without a tracker.
const char* StateName() {
    if (!TrackingSceneController::THIS()) return "none";
    return GameStateName(TrackingSceneController::THIS()->gameState);
}

// Opens the store the run plays on (see Play.h).
void OpenStore(const Options& o, const ReplayLog& log, const std::string& folder, Prefs& prefs) {
    if (!o.replay.empty()) {
        SavedStore& store = prefs.Store();
        for (const auto& [key, value] : log.saved) {
            if (const auto* i = std::get_if<std::int32_t>(&value))
                store.SetInt(key, *i);
            else
                store.SetString(key, std::get<std::string>(value));
        }
    } else if (!o.fresh && !folder.empty()) {
        prefs.Open(folder);
    }
}

}  // namespace

bool Play(const Options& o, const ReplayLog& log, const Script& script, const char* programPath,
          RunReport& out, std::string& error) {
    std::vector<std::string> roots = Assets::DefaultRoots(programPath);
    if (!o.assets.empty()) roots.insert(roots.begin(), o.assets);
    Assets::SetRoots(std::move(roots));
    RegisterGameTypes();
    UseSdlOffscreenDevices();
    HeadlessBackend backend(o.width, o.height, !o.screenshot.empty());
    backend.SetFrameSeconds(1.0 / o.fps);
    // Sound runs on a silent device that keeps time with the frames, or is
    // heard through the game's mixer into SDL's disk driver.
    HeadlessAudioDevice audio([&backend] { return backend.Now(); });
    audio.SetRecording(false);
    std::unique_ptr<SdlAudioDevice> heard;
    if (!o.soundOut.empty()) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", o.soundOut.c_str(), 1);
        heard = SdlAudioDevice::Open();
        if (!heard) {
            error = "--sound-out: SDL's disk audio driver would not open";
            return false;
        }
        backend.SetAudio(heard.get());
    } else {
        backend.SetAudio(&audio);
    }
    Runtime runtime(backend, o.seed);
    // The services keep their files in the save folder, as the game does.
    const std::string folder =
        o.saveFolder.empty() ? SdlSaveFolder(game::kFolderName) : o.saveFolder;
    if (!o.saveFolder.empty() && !RealFileSystem::Instance().MakeFolder(folder)) {
        error = "--save-folder: cannot use " + folder;
        return false;
    }
    // A fresh run leaves the player's folder alone altogether: its service
    // files stay in memory too, unless a folder is named.
    if (!o.fresh || !o.saveFolder.empty()) runtime.engine().Get<Application>().filesFolder = folder;
    Prefs& prefs = runtime.engine().Get<Prefs>();
    OpenStore(o, log, folder, prefs);
    const StoreEntries startingEntries = prefs.Store().Entries();
    HouseAds::Mode adsMode = HouseAds::Mode::Normal;
    HouseAds::ParseMode(o.ads, adsMode);
    runtime.engine().Get<Advertising>().SetNetwork(std::make_unique<HouseAds>(adsMode));
    // Nobody is at a headless checkout: the store answers it by itself.
    TestStore::Mode storeMode = TestStore::Mode::Normal;
    TestStore::ParseMode(o.store, storeMode);
    auto store = std::make_unique<TestStore>(storeMode);
    // A recording and its replay buy alike: each starts from an empty ledger
    // of its own, and the transaction ids follow the run's seed.
    if (!o.record.empty() || !o.replay.empty()) store->RepeatFrom(o.seed);
    runtime.engine().Get<InAppStore>().SetBackend(std::move(store));
    // The wall clock starts where the options or the recording say, or now,
    // and moves on with the frames in a fixed zone: a replay reads the same
    // dates as its recording did.
    Moment start;
    if (!o.clock.empty()) {
        ParseMoment(o.clock, start);
    } else if (!o.replay.empty()) {
        // Recorded before the moment was kept: any fixed one replays alike.
        ParseMoment("2026-01-01T00:00:00Z", start);
    } else {
        start = SystemNow();
    }
    Clock& clock = runtime.engine().Get<Clock>();
    clock.Set(start.utc);
    clock.SetZoneOffset(start.zone);
    const auto clockAt = [&](long frame) {
        clock.Set(start.utc +
                  std::chrono::duration_cast<std::chrono::system_clock::duration>(
                      std::chrono::duration<double>(static_cast<double>(frame) / o.fps)));
    };
    try {
        runtime.Boot(o.scene);
    } catch (const DataError& e) {
        error = e.what();
        return false;
    }
    // A level opened straight from the command line plays in the mode the
    // screens before it would have chosen. The scene's own tracker has woken
    // by now and its level state starts on the first frame, so it sees this.
    if (!o.state.empty()) {
        if (!TrackingSceneController::THIS()) {
            error = "--state: scene " + o.scene + " has no scene tracker";
            return false;
        }
        TrackingSceneController::THIS()->gameState =
            o.state == "adventure" ? GameState::AdventureScene : GameState::EndlessScene;
    }
    Engine& engine = runtime.engine();
    const double dt = 1.0 / o.fps;
    const bool replaying = !o.replay.empty();
    const long frames = replaying ? log.frames : static_cast<long>(o.seconds * o.fps + 0.5);
    ReplayLog recorded{o.scene, o.state,         o.ads, o.store, o.seed, o.fps, FormatMoment(start),
                       0,       startingEntries, {},    {}};
    ScriptPlayer scripted(script, o.fps);
    // A run that only watches ends soon after the play does; a script's
    // screens come after that, so it runs for its seconds.
    const bool endAfterOutcome = !replaying && script.actions.empty();
    size_t nextInput = 0, nextDigest = 0;
    // The first second warms pools and caches. Allocations count after it
    // and until the play ends: the frame that decides the outcome saves the
    // player's gold and opens a panel, which is not steady play.
    const long warm = std::min<long>(frames / 2, static_cast<long>(o.fps));
    int64_t steadyAllocs = 0;  // inside the game's frames, not the autopilot's steering
    long allocatingFrames = 0;
    long playFrames = 0;
    double logicSeconds = 0;
    long timed = 0;
    Autopilot pilot(backend);
    Outcome outcome;
    long endFrame = -1;  // frames run on after the outcome, so its panel opens
    std::string outcomeScene;
    long frame = 0;
    AdId dismissed = 0;  // the last advert the run closed
    const auto wallStart = std::chrono::steady_clock::now();
    for (; frame < frames && !runtime.QuitRequested() && (!endAfterOutcome || frame != endFrame);
         ++frame) {
        if (o.autopilot) {
            if (scripted.WantsPointer(frame))
                pilot.Lift();
            else
                pilot.Steer(engine, static_cast<float>(dt));
        }
        if (!scripted.Step(frame, engine, backend, error)) return false;
        // Nobody watches a headless run: an advert is closed with the back
        // key as soon as its close button is up. The key is input like any
        // other, so a recording holds it and its replay presses it again.
        if (const AdView* ad = engine.Get<Advertising>().View();
            !replaying && ad && ad->closable && ad->ad != dismissed) {
            dismissed = ad->ad;
            backend.Back();
        }
        for (; replaying && nextInput < log.input.size() && log.input[nextInput].first == frame;
             ++nextInput)
            backend.Inject(log.input[nextInput].second);
        if (!o.record.empty())
            for (const InputEvent& e : backend.Pending()) recorded.input.emplace_back(frame, e);
        const bool traced = o.traceAllocs && frame >= warm && endFrame < 0;
        if (traced) std::fprintf(stderr, "== frame %ld\n", frame);
        if (heard) {
            // The mixer plays on real time: the frames keep to it.
            const auto due = wallStart + std::chrono::duration<double>(frame * dt);
            std::this_thread::sleep_until(due);
        }
        const int64_t a0 = HeapAllocations();
        const auto t0 = std::chrono::steady_clock::now();
        if (traced) TraceAllocations(true);
        clockAt(frame);
        runtime.Frame(dt);
        if (traced) TraceAllocations(false);
        if (!engine.scenes.RefusedLoad().empty()) {
            // The game would stay where it was; a test run stops and says why.
            error = engine.scenes.RefusedLoad();
            return false;
        }
        const auto t1 = std::chrono::steady_clock::now();
        const int64_t allocs = HeapAllocations() - a0;
        if ((frame + 1) % ReplayLog::kDigestEvery == 0) {
            const uint64_t digest = GameDigest(engine);
            if (!o.record.empty()) recorded.digests.emplace_back(frame, digest);
            if (replaying && nextDigest < log.digests.size()) {
                const auto [at, expected] = log.digests[nextDigest++];
                if (at != frame || expected != digest) {
                    error = "replay diverged at frame " + std::to_string(frame);
                    return false;
                }
            }
        }
        const bool playing = endFrame < 0 && !ReadOutcome(outcome);
        if (!playing && endFrame < 0) {
            endFrame = frame + static_cast<long>(1.5 * o.fps);
            outcomeScene = engine.scenes.Active().name;
        }
        if (frame >= warm) {
            logicSeconds += std::chrono::duration<double>(t1 - t0).count();
            ++timed;
            if (playing) {
                ++playFrames;
                steadyAllocs += allocs;
                allocatingFrames += allocs > 0;
            }
        }
    }
    // The figures as the level left them, unless a script went on from it
    // into another scene, whose level state is another play.
    if (endFrame < 0 || engine.scenes.Active().name == outcomeScene) ReadOutcome(outcome);
    if (const ScriptAction* left = scripted.Unplayed()) {
        error = script.file + ":" + std::to_string(left->line) + ": the run ended at frame " +
                std::to_string(frame) + ", before this action";
        return false;
    }
    if (replaying && (frame != log.frames || nextDigest != log.digests.size())) {
        error = "replay ended at frame " + std::to_string(frame) + "; the recorded run lasted " +
                std::to_string(log.frames);
        return false;
    }
    if (!o.record.empty()) {
        recorded.frames = frame;
        if (!recorded.Write(o.record)) {
            error = "could not write " + o.record;
            return false;
        }
    }
    if (!o.screenshot.empty() && !backend.RenderToPng(o.screenshot, Replace::OnlyPlainFile)) {
        error = "could not write " + o.screenshot;
        return false;
    }
    out.scene = engine.scenes.Active().name;
    out.seed = o.seed;
    out.frames = frame;
    out.gameSeconds = engine.time.time;
    out.msPerFrame = timed ? 1000.0 * logicSeconds / static_cast<double>(timed) : 0;
    out.allocsPerFrame =
        playFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(playFrames) : 0;
    out.allocatingFrames = allocatingFrames;
    out.playFrames = playFrames;
    out.objects = engine.LiveObjectCount();
    out.outcome = outcome;
    out.state = StateName();
    out.replayed = replaying;
    // The end of the run is the window closing: the runtime's last frame
    // sees it, as the game's does, and the store ends as the game would
    // leave it on disk.
    if (!runtime.QuitRequested()) {
        backend.RequestQuit();
        clockAt(frame);
        runtime.Frame(dt);
    }
    out.gold = Saved::Gold();
    out.saved = prefs.Store().Entries();
    return true;
}

}  // namespace pg::sim
