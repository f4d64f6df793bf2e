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
#include "Window.h"
#include "gamebase/SaveKeys.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/app/RegisterPlatform.h"
#include "platform/app/Runtime.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlBackend.h"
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

// The sound: a silent device that keeps time with the frames, or the
// game's mixer heard through SDL's disk driver (--sound-out), or through
// the sound device as the game plays it (--window).
struct Sound {
    explicit Sound(HeadlessBackend& backend) : silent([&backend] { return backend.Now(); }) {
        silent.SetRecording(false);
    }
    HeadlessAudioDevice silent;
    std::unique_ptr<SdlAudioDevice> heard;
};

bool OpenSound(const Options& o, HeadlessBackend& backend, Sound& sound, std::string& error) {
    if (o.soundOut.empty()) {
        // Silence is better than no run: without a sound device, play on.
        if (o.window) sound.heard = SdlAudioDevice::Open();
        backend.SetAudio(sound.heard ? static_cast<AudioDevice*>(sound.heard.get())
                                     : &sound.silent);
        return true;
    }
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", o.soundOut.c_str(), 1);
    sound.heard = SdlAudioDevice::Open();
    if (!sound.heard) {
        error = "--sound-out: SDL's disk audio driver would not open";
        return false;
    }
    backend.SetAudio(sound.heard.get());
    return true;
}

// The save folder, the store and the services the run plays with, as the
// game has them; the store's entries as the run starts.
bool OpenServices(const Options& o, const ReplayLog& log, Runtime& runtime,
                  StoreEntries& startingEntries, std::string& error) {
    Engine& engine = runtime.engine();
    // The services keep their files in the save folder, as the game does. A
    // fresh run leaves the player's folder alone altogether: its service
    // files stay in memory too, unless a folder is named.
    const bool onDisk = !o.fresh || !o.saveFolder.empty();
    const std::string folder = !onDisk                ? std::string()
                               : o.saveFolder.empty() ? SdlSaveFolder(game::kFolderName)
                                                      : o.saveFolder;
    if (!o.saveFolder.empty() && !RealFileSystem::Instance().MakeFolder(folder)) {
        error = "--save-folder: cannot use " + folder;
        return false;
    }
    if (onDisk) engine.Get<Application>().filesFolder = folder;
    Prefs& prefs = engine.Get<Prefs>();
    OpenStore(o, log, folder, prefs);
    startingEntries = prefs.Store().Entries();
    HouseAds::Mode adsMode = HouseAds::Mode::Normal;
    HouseAds::ParseMode(o.ads, adsMode);
    engine.Get<Advertising>().SetNetwork(std::make_unique<HouseAds>(adsMode));
    // Nobody is at a headless checkout: the store answers it by itself.
    TestStore::Mode storeMode = TestStore::Mode::Normal;
    TestStore::ParseMode(o.store, storeMode);
    auto store = std::make_unique<TestStore>(storeMode);
    // A recording and its replay buy alike: each starts from an empty ledger
    // of its own, and the transaction ids follow the run's seed.
    if (!o.record.empty() || !o.replay.empty()) store->RepeatFrom(o.seed);
    engine.Get<InAppStore>().SetBackend(std::move(store));
    return true;
}

// The wall clock starts where the options or the recording say, or now,
// and moves on with the frames in a fixed zone: a replay reads the same
// dates as its recording did.
Moment StartingMoment(const Options& o) {
    Moment start;
    if (!o.clock.empty()) {
        ParseMoment(o.clock, start);
    } else if (!o.replay.empty()) {
        // Recorded before the moment was kept: any fixed one replays alike.
        ParseMoment("2026-01-01T00:00:00Z", start);
    } else {
        start = SystemNow();
    }
    return start;
}

// Opens the first scene, in the mode asked for.
bool Boot(const Options& o, Runtime& runtime, std::string& error) {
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
    return true;
}

// The frames of one run, one at a time: input (the autopilot, the script,
// the replay), the game's frame with its clock, the digests and the tally.
class FrameLoop {
  public:
    FrameLoop(const Options& o, const ReplayLog& log, const Script& script, Runtime& runtime,
              HeadlessBackend& backend, ShownRun* shown, bool heard, Moment start,
              StoreEntries startingEntries)
        : o_(o),
          log_(log),
          script_(script),
          runtime_(runtime),
          engine_(runtime.engine()),
          backend_(backend),
          shown_(shown),
          heard_(heard),
          start_(start),
          dt_(1.0 / o.fps),
          replaying_(!o.replay.empty()),
          frames_(replaying_ ? log.frames : static_cast<long>(o.seconds * o.fps + 0.5)),
          // A run that only watches ends soon after the play does; a
          // script's screens come after that, and a window shows what
          // follows, so those run for their seconds.
          endAfterOutcome_(!replaying_ && script.actions.empty() && !shown),
          // The first second warms pools and caches. Allocations count after
          // it and until the play ends: the frame that decides the outcome
          // saves the player's gold and opens a panel, not steady play.
          warm_(std::min<long>(frames_ / 2, static_cast<long>(o.fps))),
          measureFrom_(std::lround(o.measureFrom * o.fps)),
          recorded_{o.scene,
                    o.state,
                    o.ads,
                    o.store,
                    o.seed,
                    o.fps,
                    FormatMoment(start),
                    0,
                    std::move(startingEntries),
                    {},
                    {}},
          scripted_(script, o.fps),
          pilot_(backend) {}

    bool Run(std::string& error) {
        wallStart_ = std::chrono::steady_clock::now();
        for (; frame_ < frames_ && !runtime_.QuitRequested() &&
               (!endAfterOutcome_ || frame_ != endFrame_);
             ++frame_) {
            if (!TakeInput(error) || !PlayFrame(error)) return false;
        }
        if (shown_ && frame_ > measureFrom_) {
            shownFrames_ = frame_ - measureFrom_;
            shownCpu_ = ProcessCpuSeconds() - cpuFrom_;
        }
        // The figures as the level left them, unless a script went on from
        // it into another scene, whose level state is another play.
        if (endFrame_ < 0 || engine_.scenes.Active().name == outcomeScene_) ReadOutcome(outcome_);
        return CheckEnd(error);
    }

    // The run's figures, then the window closing: the runtime's last frame
    // sees it, as the game's does, and the store ends as the game would
    // leave it on disk.
    void Report(RunReport& out) {
        out.scene = engine_.scenes.Active().name;
        out.seed = o_.seed;
        out.frames = frame_;
        out.gameSeconds = engine_.time.time;
        out.msPerFrame = timed_ ? 1000.0 * logicSeconds_ / static_cast<double>(timed_) : 0;
        out.allocsPerFrame =
            playFrames_ ? static_cast<double>(steadyAllocs_) / static_cast<double>(playFrames_) : 0;
        out.allocatingFrames = allocatingFrames_;
        out.playFrames = playFrames_;
        out.objects = engine_.LiveObjectCount();
        out.outcome = outcome_;
        out.state = StateName();
        out.replayed = replaying_;
        out.shownFrames = shownFrames_;
        out.shownCpuMsPerFrame =
            shownFrames_ ? 1000.0 * shownCpu_ / static_cast<double>(shownFrames_) : 0;
        if (!runtime_.QuitRequested()) {
            backend_.RequestQuit();
            SetClock();
            runtime_.Frame(dt_);
        }
        out.gold = Saved::Gold();
        out.saved = engine_.Get<Prefs>().Store().Entries();
    }

  private:
    void SetClock() {
        engine_.Get<Clock>().Set(
            start_.utc + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                             std::chrono::duration<double>(static_cast<double>(frame_) / o_.fps)));
    }

    bool TakeInput(std::string& error) {
        if (o_.autopilot) {
            if (scripted_.WantsPointer(frame_))
                pilot_.Lift();
            else
                pilot_.Steer(engine_, static_cast<float>(dt_));
        }
        if (!scripted_.Step(frame_, engine_, backend_, error)) return false;
        // Nobody watches a headless run: an advert is closed with the back
        // key as soon as its close button is up. The key is input like any
        // other, so a recording holds it and its replay presses it again.
        if (const AdView* ad = engine_.Get<Advertising>().View();
            !replaying_ && ad && ad->closable && ad->ad != dismissed_) {
            dismissed_ = ad->ad;
            backend_.Back();
        }
        for (;
             replaying_ && nextInput_ < log_.input.size() && log_.input[nextInput_].first == frame_;
             ++nextInput_)
            backend_.Inject(log_.input[nextInput_].second);
        if (!o_.record.empty())
            for (const InputEvent& e : backend_.Pending()) recorded_.input.emplace_back(frame_, e);
        return true;
    }

    bool PlayFrame(std::string& error) {
        const bool traced = o_.traceAllocs && frame_ >= warm_ && endFrame_ < 0;
        if (traced) std::fprintf(stderr, "== frame %ld\n", frame_);
        if (heard_) {
            // The mixer plays on real time: the frames keep to it.
            std::this_thread::sleep_until(wallStart_ + std::chrono::duration<double>(frame_ * dt_));
        }
        if (shown_) {
            if (frame_ == measureFrom_) cpuFrom_ = ProcessCpuSeconds();
            if (frame_ + 1 == frames_ && !o_.screenshot.empty())
                shown_->SaveAtPresent(o_.screenshot);
        }
        const int64_t a0 = HeapAllocations();
        const auto t0 = std::chrono::steady_clock::now();
        if (traced) TraceAllocations(true);
        SetClock();
        runtime_.Frame(dt_);
        if (traced) TraceAllocations(false);
        if (!engine_.scenes.RefusedLoad().empty()) {
            // The game would stay where it was; a test run stops and says why.
            error = engine_.scenes.RefusedLoad();
            return false;
        }
        const auto t1 = std::chrono::steady_clock::now();
        const int64_t allocs = HeapAllocations() - a0;
        if (!Digest(error)) return false;
        Tally(std::chrono::duration<double>(t1 - t0).count(), allocs);
        return true;
    }

    // Every few seconds the game's state: kept by a recording, checked by
    // a replay.
    bool Digest(std::string& error) {
        if ((frame_ + 1) % ReplayLog::kDigestEvery != 0) return true;
        const uint64_t digest = GameDigest(engine_);
        if (!o_.record.empty()) recorded_.digests.emplace_back(frame_, digest);
        if (replaying_ && nextDigest_ < log_.digests.size()) {
            const auto [at, expected] = log_.digests[nextDigest_++];
            if (at != frame_ || expected != digest) {
                error = "replay diverged at frame " + std::to_string(frame_);
                return false;
            }
        }
        return true;
    }

    void Tally(double seconds, int64_t allocs) {
        const bool playing = endFrame_ < 0 && !ReadOutcome(outcome_);
        if (!playing && endFrame_ < 0) {
            // Frames run on after the outcome, so its panel opens.
            endFrame_ = frame_ + static_cast<long>(1.5 * o_.fps);
            outcomeScene_ = engine_.scenes.Active().name;
        }
        if (frame_ < warm_) return;
        logicSeconds_ += seconds;
        ++timed_;
        if (playing) {
            ++playFrames_;
            steadyAllocs_ += allocs;
            allocatingFrames_ += allocs > 0;
        }
    }

    // What the run leaves: every scripted action done, a replay whole, the
    // recording and the screenshot written.
    bool CheckEnd(std::string& error) {
        if (const ScriptAction* left = scripted_.Unplayed()) {
            error = script_.file + ":" + std::to_string(left->line) + ": the run ended at frame " +
                    std::to_string(frame_) + ", before this action";
            return false;
        }
        if (replaying_ && (frame_ != log_.frames || nextDigest_ != log_.digests.size())) {
            error = "replay ended at frame " + std::to_string(frame_) +
                    "; the recorded run lasted " + std::to_string(log_.frames);
            return false;
        }
        if (!o_.record.empty()) {
            recorded_.frames = frame_;
            if (!recorded_.Write(o_.record)) {
                error = "could not write " + o_.record;
                return false;
            }
        }
        if (!o_.screenshot.empty() &&
            !(shown_ ? shown_->Saved()
                     : backend_.RenderToPng(o_.screenshot, Replace::OnlyPlainFile))) {
            error = "could not write " + o_.screenshot;
            return false;
        }
        return true;
    }

    const Options& o_;
    const ReplayLog& log_;
    const Script& script_;
    Runtime& runtime_;
    Engine& engine_;
    HeadlessBackend& backend_;
    ShownRun* const shown_;  // null: headless
    const bool heard_;
    const Moment start_;
    const double dt_;
    const bool replaying_;
    const long frames_;
    const bool endAfterOutcome_;
    const long warm_;
    const long measureFrom_;  // the first frame whose CPU time a window's run counts
    ReplayLog recorded_;
    ScriptPlayer scripted_;
    Autopilot pilot_;
    std::chrono::steady_clock::time_point wallStart_;
    long frame_ = 0;
    size_t nextInput_ = 0, nextDigest_ = 0;
    int64_t steadyAllocs_ = 0;  // inside the game's frames, not the autopilot's steering
    long allocatingFrames_ = 0;
    long playFrames_ = 0;
    double logicSeconds_ = 0;
    long timed_ = 0;
    double cpuFrom_ = 0, shownCpu_ = 0;
    long shownFrames_ = 0;
    Outcome outcome_;
    long endFrame_ = -1;
    std::string outcomeScene_;
    AdId dismissed_ = 0;  // the last advert the run closed
};

}  // namespace

void SetUpProcess(const Options& o, const char* programPath) {
    std::vector<std::string> roots = Assets::DefaultRoots(programPath);
    if (!o.assets.empty()) roots.insert(roots.begin(), o.assets);
    Assets::SetRoots(std::move(roots));
    RegisterPlatformTypes();
    RegisterGameTypes();
    UseSdlOffscreenDevices();
}

bool Play(const Options& o, const ReplayLog& log, const Script& script, RunReport& out,
          std::string& error) {
    std::unique_ptr<SdlBackend> window;
    if (o.window && !(window = ShownRun::OpenWindow(o))) {
        error = "--window: no window could be opened (see the log above)";
        return false;
    }
    HeadlessBackend backend(o.width, o.height, !o.screenshot.empty() && !window);
    backend.SetFrameSeconds(1.0 / o.fps);
    Sound sound(backend);
    if (!OpenSound(o, backend, sound, error)) return false;
    std::unique_ptr<ShownRun> shown;
    if (window) shown = std::make_unique<ShownRun>(backend, std::move(window));
    Runtime runtime(shown ? static_cast<Backend&>(*shown) : backend, o.seed);
    StoreEntries startingEntries;
    if (!OpenServices(o, log, runtime, startingEntries, error)) return false;
    const Moment start = StartingMoment(o);
    Clock& clock = runtime.engine().Get<Clock>();
    clock.Set(start.utc);
    clock.SetZoneOffset(start.zone);
    if (!Boot(o, runtime, error)) return false;
    // A window keeps the frames to the display's rate itself.
    FrameLoop loop(o, log, script, runtime, backend, shown.get(), sound.heard && !shown, start,
                   std::move(startingEntries));
    if (!loop.Run(error)) return false;
    loop.Report(out);
    return true;
}

}  // namespace pg::sim
