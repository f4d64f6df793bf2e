// A player spinning the prize wheel, killed at random moments: after each
// kill the game starts again on the same save folder, and every spin that
// was charged has paid its prize exactly once, whether the kill fell before
// the charge, mid-spin or after the result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "RegisterGame.h"
#include "gamebase/SaveKeys.h"
#include "platform/app/RegisterPlatform.h"
#include "platform/core/Assets.h"
#include "platform/core/EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"
#include "screens/SpinWheel.h"
#include "screens/SpinWheelController.h"
#include "support/KilledChild.h"

namespace pg {
namespace {

constexpr double kFrame = 0.25;  // the wheel turns on real time: a spin is 16 frames
constexpr int kStartGold = 1'000'000;
constexpr int kWinningSlice = 2;  // pays 500: each spin leaves 400 more
constexpr int kNetPerSpin = 500 - SpinWheel::kSpinPrice;

// The game on `folder` with the wheel's panel open; only one slice can win.
struct Game {
    Engine engine;

    explicit Game(const std::string& folder) {
        engine.Get<Prefs>().Open(folder);
        InstallSceneLoader(engine);
        LoadObjectsFromString(
            engine, R"({"objects": [{"template": "prize_wheel_panel", "active": true}]})", "home");
        for (size_t i = 0; i < Wheel()->slices.size(); ++i)
            Wheel()->slices[i].weight = static_cast<int>(i) == kWinningSlice ? 1.0f : 0.0f;
    }
    SpinWheel* Wheel() {
        return GameObject::Find("SpinWheelPanel")->GetComponentInChildren<SpinWheel>();
    }
    void Frame() { test::StepFrame(engine, kFrame); }
};

// Runs in the forked child until killed: spin after spin, reporting on
// `reportFd` each one charged.
[[noreturn]] void RunSpinner(const std::string& folder, int reportFd) {
    DeviceLog().set_level(spdlog::level::off);
    Game game(folder);
    game.Frame();
    for (uint64_t spins = 0;;) {
        if (!game.Wheel()->IsSpinning()) {
            game.Wheel()->StartSpinning();
            ++spins;
            if (::write(reportFd, &spins, sizeof spins) != sizeof spins) ::_exit(6);
        }
        game.Frame();
    }
}

TEST(WheelKill, AKilledSpinnerIsPaidEverySpinItWasChargedForOnce) {
    constexpr int kKills = 60;
    RegisterPlatformTypes();
    RegisterGameTypes();
    Assets::SetRoots({PG_ASSETS_DIR});
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pg_wheel_kill_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto level = DeviceLog().level();
    DeviceLog().set_level(spdlog::level::off);
    {
        Game first(folder.string());
        Saved::SetGold(kStartGold);
        ASSERT_TRUE(Saved::Save());
    }
    std::mt19937 rng(20260105);
    std::uniform_int_distribution<long> delayMicros(0, 15'000);

    int midSpin = 0;  // kills that left a spin owed
    uint64_t spins = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        test::KilledChild spinner([&](int fd) { RunSpinner(folder.string(), fd); });
        ASSERT_TRUE(spinner.Started());
        uint64_t count = 0;
        // Killed only once it spins, never in its start.
        const bool started = spinner.Next(count);
        spins += started;
        ASSERT_TRUE(spinner.KillAfter(delayMicros(rng)) && started)
            << "the spinner stopped by itself, status " << spinner.Status();
        while (spinner.Next(count)) ++spins;
        {
            SavedStore left(folder.string());
            left.Load();
            midSpin += left.HasKey(SaveKeys::SpinUnderWay);
        }

        // The next launch: a spin left under way is paid as the wheel comes up.
        Game game(folder.string());
        game.Frame();
        const int gained = Saved::Gold() - kStartGold;
        ASSERT_GE(gained, 0) << "kill " << kill;
        ASSERT_EQ(gained % kNetPerSpin, 0)
            << "kill " << kill << ": a spin's charge without its prize, or a prize twice";
        ASSERT_FALSE(Saved::HasKey(SaveKeys::SpinUnderWay)) << "kill " << kill;
    }
    DeviceLog().set_level(level);
    std::filesystem::remove_all(folder);
    EXPECT_GT(midSpin, 0) << "no kill fell mid-spin: the test shows nothing";
    std::printf("[          ] %d kills, %d of them mid-spin, %llu spins reported\n", kKills,
                midSpin, static_cast<unsigned long long>(spins));
}

}  // namespace
}  // namespace pg
