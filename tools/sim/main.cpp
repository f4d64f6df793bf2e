// plumeguard-sim: plays a scene headless for a number of game seconds with a
// fixed frame time and seed, and reports what happened.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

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
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "support/AllocCounter.h"

namespace {

struct Options {
    std::string scene;
    double seconds = 10;
    uint64_t seed = 1;
    double fps = 60;
    bool autopilot = false;
    bool json = false;
    bool traceAllocs = false;  // call stacks of allocations in steady play
    bool seedGiven = false;
    std::string record;  // write the run's input and digests here
    std::string replay;  // play a recorded run's input and check its digests
    std::string screenshot;
    int width = 720, height = 1280;  // output pixels: a phone's shape
    std::string state;               // "adventure" or "endless": the mode a screen would have set
};

// How the level stands, read off its level state.
struct Outcome {
    std::string value = "none";  // "victory", "defeat" or none yet
    int score = 0;
    int coins = 0;
    int time = 0;
    int wave = 0;
};

// True once the play has ended.
bool ReadOutcome(Outcome& out) {
    auto* gm = pg::GameManagerBehavior::InScene();
    if (!gm || gm->scenesValue == 0) return false;
    out.score = gm->Score();
    out.coins = pg::GameManagerBehavior::CoinsEarn;
    out.time = gm->TIME();
    out.wave = gm->Wave();
    if (!gm->gameOver) return false;
    out.value = gm->checkDefeat ? "defeat" : "victory";
    return true;
}

// The mode the level ran in, as --state spells it.
const char* StateName(pg::GameState s) {
    switch (s) {
        case pg::GameState::AdventureScene:
            return "adventure";
        case pg::GameState::EndlessScene:
            return "endless";
        default:
            return "other";
    }
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: plumeguard-sim --scene NAME --seconds S [--seed N] [--fps F] [--autopilot]\n"
        "                      [--state adventure|endless] [--screenshot FILE] [--json]\n"
        "                      [--size WxH] [--trace-allocs] [--record FILE]\n"
        "       plumeguard-sim --replay FILE [--seed N] [--json]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--scene" && (v = next()))
            o.scene = v;
        else if (a == "--seconds" && (v = next()))
            o.seconds = std::atof(v);
        else if (a == "--seed" && (v = next())) {
            o.seed = std::strtoull(v, nullptr, 10);
            o.seedGiven = true;
        } else if (a == "--record" && (v = next()))
            o.record = v;
        else if (a == "--replay" && (v = next()))
            o.replay = v;
        else if (a == "--fps" && (v = next()))
            o.fps = std::atof(v);
        else if (a == "--screenshot" && (v = next()))
            o.screenshot = v;
        else if (a == "--size" && (v = next())) {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2) return Usage();
        } else if (a == "--state" && (v = next()))
            o.state = v;
        else if (a == "--autopilot")
            o.autopilot = true;
        else if (a == "--json")
            o.json = true;
        else if (a == "--trace-allocs")
            o.traceAllocs = true;
        else
            return Usage();
    }
    // A replay starts where the recorded run did; a seed given as well
    // overrides the recorded one (which makes the replay diverge).
    pg::ReplayLog log;
    if (!o.replay.empty()) {
        if (o.autopilot || !o.record.empty() || !o.scene.empty()) return Usage();
        std::string error;
        if (!log.Read(o.replay, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        o.scene = log.scene;
        o.state = log.state;
        if (!o.seedGiven) o.seed = log.seed;
        o.fps = log.fps;
        o.seconds = static_cast<double>(log.frames) / log.fps;
    }
    if (o.seconds <= 0 || o.fps <= 0 || o.width < 16 || o.height < 16 || o.width > 8192 ||
        o.height > 8192)
        return Usage();
    if (!o.state.empty() && o.state != "adventure" && o.state != "endless") return Usage();

    pg::Assets::SetRoots(pg::Assets::DefaultRoots(argv[0]));
    pg::RegisterGameTypes();
    pg::UseSdlOffscreenDevices();
    pg::HeadlessBackend backend(o.width, o.height, !o.screenshot.empty());
    backend.SetFrameSeconds(1.0 / o.fps);
    // Sound runs on a silent device that keeps time with the frames.
    pg::HeadlessAudioDevice audio([&backend] { return backend.Now(); });
    audio.SetRecording(false);
    backend.SetAudio(&audio);
    pg::Runtime runtime(backend, o.seed);
    try {
        runtime.Boot(o.scene);
    } catch (const pg::DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // A level opened straight from the command line plays in the mode the
    // screens before it would have chosen. The scene's own tracker has woken
    // by now and its level state starts on the first frame, so it sees this.
    if (!o.state.empty()) {
        if (!pg::TrackingSceneController::THIS) {
            std::fprintf(stderr, "--state: scene %s has no scene tracker\n", o.scene.c_str());
            return 1;
        }
        pg::TrackingSceneController::THIS->gameState =
            o.state == "adventure" ? pg::GameState::AdventureScene : pg::GameState::EndlessScene;
    }
    pg::Engine& engine = runtime.engine();
    const double dt = 1.0 / o.fps;
    const bool replaying = !o.replay.empty();
    const long frames = replaying ? log.frames : static_cast<long>(o.seconds * o.fps + 0.5);
    pg::ReplayLog recorded{o.scene, o.state, o.seed, o.fps, 0, {}, {}};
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
    pg::Autopilot pilot(backend);
    Outcome outcome;
    long endFrame = -1;  // frames run on after the outcome, so its panel opens
    long frame = 0;
    for (; frame < frames && !runtime.QuitRequested() && (replaying || frame != endFrame);
         ++frame) {
        if (o.autopilot) pilot.Steer(engine, static_cast<float>(dt));
        for (; replaying && nextInput < log.input.size() && log.input[nextInput].first == frame;
             ++nextInput)
            backend.Inject(log.input[nextInput].second);
        if (!o.record.empty())
            for (const pg::InputEvent& e : backend.Pending()) recorded.input.emplace_back(frame, e);
        const bool traced = o.traceAllocs && frame >= warm && endFrame < 0;
        if (traced) std::fprintf(stderr, "== frame %ld\n", frame);
        const int64_t a0 = pg::HeapAllocations();
        const auto t0 = std::chrono::steady_clock::now();
        if (traced) pg::TraceAllocations(true);
        runtime.Frame(dt);
        if (traced) pg::TraceAllocations(false);
        const auto t1 = std::chrono::steady_clock::now();
        const int64_t allocs = pg::HeapAllocations() - a0;
        if ((frame + 1) % pg::ReplayLog::kDigestEvery == 0) {
            const uint64_t digest = pg::GameDigest(engine);
            if (!o.record.empty()) recorded.digests.emplace_back(frame, digest);
            if (replaying && nextDigest < log.digests.size()) {
                const auto [at, expected] = log.digests[nextDigest++];
                if (at != frame || expected != digest) {
                    std::fprintf(stderr, "replay diverged at frame %ld\n", frame);
                    return 1;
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
        std::fprintf(stderr, "replay ended at frame %ld; the recorded run lasted %ld\n", frame,
                     log.frames);
        return 1;
    }
    if (!o.record.empty()) {
        recorded.frames = frame;
        if (!recorded.Write(o.record)) {
            std::fprintf(stderr, "could not write %s\n", o.record.c_str());
            return 1;
        }
    }
    if (!o.screenshot.empty() && !backend.RenderToPng(o.screenshot)) {
        std::fprintf(stderr, "could not write %s\n", o.screenshot.c_str());
        return 1;
    }
    const double msPerFrame = timed ? 1000.0 * logicSeconds / static_cast<double>(timed) : 0;
    const double allocsPerFrame =
        playFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(playFrames) : 0;
    if (o.json) {
        nlohmann::json j;
        j["scene"] = engine.scenes.Active().name;
        j["seed"] = o.seed;
        j["frames"] = frame;
        j["game_seconds"] = engine.time.time;
        j["ms_per_frame"] = msPerFrame;
        j["allocs_per_frame"] = allocsPerFrame;
        j["allocating_frames"] = allocatingFrames;
        j["play_frames"] = playFrames;  // the frames the two above are over
        j["objects"] = engine.LiveObjectCount();
        j["outcome"] = outcome.value;
        j["score"] = outcome.score;
        j["coins"] = outcome.coins;
        j["time"] = outcome.time;
        j["wave"] = outcome.wave;
        j["state"] = StateName(pg::TrackingSceneController::Current());
        if (replaying) j["replay"] = "match";
        std::printf("%s\n", j.dump().c_str());
    } else {
        std::printf(
            "scene %s: %ld frames, %.4f ms/frame, %.2f allocs/frame, %zu objects, outcome %s\n",
            engine.scenes.Active().name.c_str(), frame, msPerFrame, allocsPerFrame,
            engine.LiveObjectCount(), outcome.value.c_str());
    }
    return 0;
}
