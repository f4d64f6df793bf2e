// Power cut at every step of a save, against a disk model that loses whatever
// was not flushed in every way it can: the store must come back with the old
// or the new state, and a save that reported success must survive.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include "MemoryFileSystem.h"
#include "StoreTestSupport.h"
#include "platform/store/SavedStore.h"

namespace pg {
namespace {

using test::MemoryFileSystem;

constexpr const char* kFolder = "/save";

// Any state the store may legitimately come back with.
using Allowed = std::vector<StoreEntries>;

bool IsAllowed(const Allowed& allowed, const StoreEntries& entries) {
    return std::find(allowed.begin(), allowed.end(), entries) != allowed.end();
}

std::string Show(const StoreEntries& entries) {
    std::string out = "{";
    for (const auto& [key, value] : entries) {
        out += key + "=";
        out += std::holds_alternative<std::int32_t>(value)
                   ? std::to_string(std::get<std::int32_t>(value))
                   : "\"" + std::get<std::string>(value) + "\"";
        out += " ";
    }
    return out + "}";
}

// Changes every kind of thing a save can carry: a value, a kind, an added and
// a removed entry.
void Change(SavedStore& store, int round) {
    store.SetInt("counter", store.GetInt("counter") + 1);
    store.SetString("note", "round " + std::to_string(round) + std::string(round * 13, '.'));
    if (store.HasKey("flip")) {
        store.DeleteKey("flip");
    } else {
        store.SetInt("flip", round);
    }
    store.SetString("kind", "text");
    if (round % 2) store.SetInt("kind", round);
}

// Disks after power loss differ only in what survived; loading the same bytes
// under the same names twice tells nothing new.
std::string Fingerprint(const MemoryFileSystem& disk) {
    std::string out;
    for (std::string_view name : {"prefs.bin", "prefs.bak", "prefs.tmp"}) {
        const auto bytes = disk.FileBytes(std::string(kFolder) + "/" + std::string(name));
        out += std::string(name) + ":";
        if (bytes) out.append(bytes->begin(), bytes->end());
        out += bytes ? "|" : "-|";
    }
    return out;
}

struct Counts {
    int crashPoints = 0;
    int disks = 0;
    int midSaveStates = 0;  // disks that came back with the old state
};

// Loads `base`, changes the entries and saves with the power cut after 0, 1,
// 2, ... file system calls until the save runs to its end. Every disk the cut
// can leave must load as one of `allowed` or the new state, and as the new
// state when Save reported success. With depth > 1 each distinct such disk is
// put through the same again.
void CutEveryStep(const MemoryFileSystem& base, const Allowed& allowed, int round, int depth,
                  Counts& counts) {
    std::set<std::string> seen;
    for (int calls = 0;; ++calls) {
        MemoryFileSystem fs = base;
        SavedStore store(kFolder, fs);
        store.Load();
        ASSERT_TRUE(IsAllowed(allowed, store.Entries())) << Show(store.Entries());
        Change(store, round);
        const StoreEntries next = store.Entries();

        fs.CutPowerAfter(calls);
        const bool saved = store.Save();
        ASSERT_NE(saved, fs.PowerWasCut()) << "after " << calls << " calls";
        ++counts.crashPoints;

        Allowed afterCut = allowed;
        afterCut.push_back(next);
        for (const MemoryFileSystem& disk : fs.AfterPowerLoss()) {
            ++counts.disks;
            MemoryFileSystem reboot = disk;
            SavedStore reopened(kFolder, reboot);
            reopened.Load();
            if (saved) {
                ASSERT_EQ(reopened.Entries(), next)
                    << "a reported save was lost; disk: " << disk.Describe();
            } else {
                ASSERT_TRUE(IsAllowed(afterCut, reopened.Entries()))
                    << "cut after " << calls << " calls gave " << Show(reopened.Entries())
                    << "; disk: " << disk.Describe();
            }
            if (reopened.Entries() != next) ++counts.midSaveStates;
            if (depth > 1 && seen.insert(Fingerprint(disk)).second) {
                CutEveryStep(disk, {reopened.Entries()}, round + 1, depth - 1, counts);
                if (testing::Test::HasFatalFailure()) return;
            }
        }
        if (saved) return;
    }
}

struct Scenario {
    const char* name;
    // Brings the disk to its starting point; returns the states a load may see.
    std::function<Allowed(MemoryFileSystem&)> prepare;
};

// Saves `rounds` changes with nothing failing.
StoreEntries SaveRounds(MemoryFileSystem& fs, int rounds) {
    SavedStore store(kFolder, fs);
    store.Load();
    for (int r = 1; r <= rounds; ++r) {
        Change(store, r);
        EXPECT_TRUE(store.Save());
    }
    return store.Entries();
}

// One more save that fails at the given call, leaving its debris behind.
Allowed FailOnce(MemoryFileSystem& fs, test::FsCall call, int nth) {
    const StoreEntries good = SaveRounds(fs, 2);
    test::FaultyFileSystem faulty(fs);
    SavedStore store(kFolder, faulty);
    store.Load();
    Change(store, 50);
    faulty.FailCall(call, nth);
    EXPECT_FALSE(store.Save());
    return {good, store.Entries()};
}

const Scenario kScenarios[] = {
    {"first save ever", [](MemoryFileSystem&) { return Allowed{{}}; }},
    {"only a main file", [](MemoryFileSystem& fs) { return Allowed{SaveRounds(fs, 1)}; }},
    {"main and backup", [](MemoryFileSystem& fs) { return Allowed{SaveRounds(fs, 3)}; }},
    {"after a failed rename over main",
     [](MemoryFileSystem& fs) { return FailOnce(fs, test::FsCall::Rename, 2); }},
    {"after a failed folder flush",
     [](MemoryFileSystem& fs) { return FailOnce(fs, test::FsCall::FlushDirectory, 1); }},
    {"after a failed temp flush",
     [](MemoryFileSystem& fs) { return FailOnce(fs, test::FsCall::Flush, 1); }},
    {"loaded from the backup",
     [](MemoryFileSystem& fs) {
         SaveRounds(fs, 1);
         const StoreEntries backup = SaveRounds(fs, 0);
         SaveRounds(fs, 1);
         fs.PutFile(std::string(kFolder) + "/prefs.bin", {'P', 'G', 'S', 'V', 1});
         return Allowed{backup};
     }},
};

TEST(SavedStorePowerLoss, EveryCutLeavesTheOldOrNewStateAndKeepsReportedSaves) {
    test::QuietLog quiet;
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        MemoryFileSystem fs;
        const Allowed allowed = scenario.prepare(fs);
        Counts counts;
        // Depth 3: cut again while saving from whatever each cut left, twice.
        CutEveryStep(fs, allowed, 100, 3, counts);
        if (HasFatalFailure()) return;
        // The model must actually lose things, or this test proves nothing.
        EXPECT_GT(counts.midSaveStates, 0);
        EXPECT_GT(counts.disks, counts.crashPoints);
        std::printf("[          ] %s: %d cuts, %d disks after power loss, %d with the old state\n",
                    scenario.name, counts.crashPoints, counts.disks, counts.midSaveStates);
    }
}

// The model is strict enough to catch the classic mistakes.
TEST(SavedStorePowerLoss, ModelCatchesARenameBeforeFlush) {
    MemoryFileSystem fs;
    const std::vector<std::uint8_t> bytes = EncodeSnapshot(1, {{"k", 1}});
    const auto file = fs.CreateForWrite("/save/prefs.tmp");
    ASSERT_TRUE(file);
    ASSERT_TRUE(fs.Write(*file, bytes));
    ASSERT_TRUE(fs.Close(*file));
    ASSERT_TRUE(fs.Rename("/save/prefs.tmp", "/save/prefs.bin"));
    ASSERT_TRUE(fs.FlushDirectory("/save"));

    int undecodable = 0;
    for (MemoryFileSystem& disk : fs.AfterPowerLoss()) {
        std::vector<std::uint8_t> read;
        ASSERT_EQ(disk.ReadFile("/save/prefs.bin", 1 << 20, read), ReadStatus::Ok);
        Snapshot out;
        if (DecodeSnapshot(read, out) != DecodeStatus::Ok) ++undecodable;
    }
    EXPECT_EQ(undecodable, 3) << "dropped, garbled and torn writes";
}

TEST(SavedStorePowerLoss, ModelCanUndoAnUnflushedRename) {
    MemoryFileSystem fs;
    fs.PutFile("/save/a", {1});
    ASSERT_TRUE(fs.Rename("/save/a", "/save/b"));
    const auto disks = fs.AfterPowerLoss();
    ASSERT_EQ(disks.size(), 2u);
    int undone = 0;
    for (MemoryFileSystem disk : disks) {
        EXPECT_NE(disk.Exists("/save/a"), disk.Exists("/save/b"));
        undone += disk.Exists("/save/a");
    }
    EXPECT_EQ(undone, 1);
}

}  // namespace
}  // namespace pg
