// A saver process killed at random moments: the store always reopens with
// the last save it reported or the one it was finishing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/SavedStore.h"
#include "support/KilledChild.h"

namespace pg {
namespace {

// Varies in length with the generation, so a file mixing two saves shows.
std::string TextFor(std::uint64_t generation) {
    return std::string(generation * 37 % 3001, static_cast<char>('a' + generation % 26)) +
           std::to_string(generation);
}

// Runs in the forked child until killed: saves generation after generation
// and reports each one on `reportFd` once Save() has returned.
[[noreturn]] void RunSaver(const std::string& folder, int reportFd) {
    DeviceLog().set_level(spdlog::level::off);
    SavedStore store(folder);
    store.Load();
    if (store.GetInt("generation") != static_cast<int>(store.Generation())) ::_exit(4);
    for (;;) {
        const std::uint64_t next = store.Generation() + 1;
        store.SetInt("generation", static_cast<int>(next));
        store.SetString("text", TextFor(next));
        if (!store.Save()) ::_exit(5);
        if (::write(reportFd, &next, sizeof next) != sizeof next) ::_exit(6);
    }
}

TEST(SavedStoreKill, SigkillAtRandomMomentsKeepsTheLastReportedSaveOrTheNext) {
    constexpr int kKills = 250;
    test::QuietLog quiet;
    test::TempFolder folder;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<long> delayMicros(0, 12'000);

    std::uint64_t onDisk = 0;
    int reports = 0;
    int caughtFinishing = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        test::KilledChild saver([&](int fd) { RunSaver(folder.Path(), fd); });
        ASSERT_TRUE(saver.Started());

        // Each run first completes one save, however slow the machine, so
        // every kill lands in a saver that is busy saving, never in its start.
        std::uint64_t lastReported = onDisk;
        const auto takeReport = [&]() -> bool {
            std::uint64_t generation = 0;
            if (!saver.Next(generation)) return false;
            EXPECT_EQ(generation, lastReported + 1);
            lastReported = generation;
            ++reports;
            return true;
        };
        const bool started = takeReport();

        ASSERT_TRUE(saver.KillAfter(delayMicros(rng)) && started)
            << "the saver stopped by itself, status " << saver.Status();
        while (takeReport()) {
        }
        ASSERT_FALSE(HasFailure()) << "kill " << kill << ": reports out of order";

        SavedStore store(folder.Path());
        store.Load();
        const std::uint64_t found = store.Generation();
        ASSERT_TRUE(found == lastReported || found == lastReported + 1)
            << "kill " << kill << ": reported " << lastReported << ", found " << found;
        ASSERT_EQ(store.GetInt("generation"), static_cast<int>(found));
        ASSERT_EQ(store.GetString("text", ""), found ? TextFor(found) : "");
        caughtFinishing += found == lastReported + 1;
        onDisk = found;
    }
    std::printf(
        "[          ] %d kills, %d saves reported, %d kills between a save and its report\n",
        kKills, reports, caughtFinishing);
}

}  // namespace
}  // namespace pg
