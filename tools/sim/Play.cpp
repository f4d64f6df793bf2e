#include "Play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Autopilot.h"
#include "RegisterGame.h"
#include "Replay.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/app/Runtime.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Assets.h"
#include "platform/data/DataError.h"
#include "platform/services/Advertising.h"
#include "platform/services/HouseAds.h"
#include "support/AllocCounter.h"

namespace pg::sim {
namespace {

// True once the play has ended.
bool ReadOutcome(Outcome& out) {
    auto* gm = GameManagerBehavior::InScene();
    if (!gm || gm->scenesValue == 0) return false;
    out.score = gm->Score();
    out.coins = GameManagerBehavior::CoinsEarn;
    out.time = gm->TIME();
    out.wave = gm->Wave();
    if (!gm->gameOver) return false;
    out.value = gm->checkDefeat ? "defeat" : "victory";
    return true;
}

// The mode the level ran in, as --state spells it.
const char* StateName(GameState s) {
    switch (s) {
        case GameState::AdventureScene:
            return "adventure";
        case GameState::EndlessScene:
            return "endless";
        default:
            return "other";
    }
}

}  // namespace

bool Play(const Options& o, const ReplayLog& log, const char* programPath, RunReport& out,
          std::string& error) {
    Assets::SetRoots(Assets::DefaultRoots(programPath));
    RegisterGameTypes();
    UseSdlOffscreenDevices();
    HeadlessBackend backend(o.width, o.height, !o.screenshot.empty());
    backend.SetFrameSeconds(1.0 / o.fps);
    // Sound runs on a silent device that keeps time with the frames.
    HeadlessAudioDevice audio([&backend] { return backend.Now(); });
    audio.SetRecording(false);
    backend.SetAudio(&audio);
    Runtime runtime(backend, o.seed);
    HouseAds::Mode adsMode = HouseAds::Mode::Normal;
    HouseAds::ParseMode(o.ads, adsMode);
    runtime.engine().Get<Advertising>().SetNetwork(std::make_unique<HouseAds>(adsMode));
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
        if (!TrackingSceneController::THIS) {
            error = "--state: scene " + o.scene + " has no scene tracker";
            return false;
        }
        TrackingSceneController::THIS->gameState =
            o.state == "adventure" ? GameState::AdventureScene : GameState::EndlessScene;
    }
    Engine& engine = runtime.engine();
    const double dt = 1.0 / o.fps;
    const bool replaying = !o.replay.empty();
    const long frames = replaying ? log.frames : static_cast<long>(o.seconds * o.fps + 0.5);
    ReplayLog recorded{o.scene, o.state, o.ads, o.seed, o.fps, 0, {}, {}};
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
    long frame = 0;
    AdId dismissed = 0;  // the last advert the run closed
    for (; frame < frames && !runtime.QuitRequested() && (replaying || frame != endFrame);
         ++frame) {
        if (o.autopilot) pilot.Steer(engine, static_cast<float>(dt));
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
        const int64_t a0 = HeapAllocations();
        const auto t0 = std::chrono::steady_clock::now();
        if (traced) TraceAllocations(true);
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
        if (!playing && endFrame < 0) endFrame = frame + static_cast<long>(1.5 * o.fps);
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
    ReadOutcome(outcome);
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
    if (!o.screenshot.empty() && !backend.RenderToPng(o.screenshot)) {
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
    out.state = StateName(TrackingSceneController::Current());
    out.replayed = replaying;
    return true;
}

}  // namespace pg::sim
