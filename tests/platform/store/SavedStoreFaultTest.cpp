// A save whose file operation fails reports it, leaves the previous snapshot
// readable, and the next save recovers.
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/SavedStore.h"

namespace pg {
namespace {

using test::CountLogLines;
using test::FaultyFileSystem;
using test::FsCall;
using test::LogCapture;
using test::ReadBytes;
using test::TempFolder;

// `nth` counts calls of the same kind, starting when the fault is armed. `logged` must appear in
// the same log line as "save failed".
struct Fault {
    const char* name;
    FsCall call;
    int nth;
    const char* logged;
    bool newStateVisible;  // the failure came after the new file took its name
};

// The rows follow the order of steps in a save. A save renames twice, prefs.bin to the backup and
// then prefs.tmp to prefs.bin, so the second rename is the one over the main file; that holds only
// while a prefs.bin exists to back up.
const Fault kFaults[] = {
    {"create temp", FsCall::Create, 1, "could not create prefs.tmp", false},
    {"write temp", FsCall::Write, 1, "could not write prefs.tmp", false},
    {"flush temp", FsCall::Flush, 1, "could not flush prefs.tmp", false},
    {"close temp", FsCall::Close, 1, "could not close prefs.tmp", false},
    {"keep backup", FsCall::Rename, 1, "could not back up prefs.bin", false},
    {"rename over main", FsCall::Rename, 2, "could not rename over prefs.bin", false},
    {"flush folder", FsCall::FlushDirectory, 1, "could not flush the folder", true},
};

TEST(SavedStoreFault, FailedStepKeepsTheOldSnapshotAndTheNextSaveWorks) {
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        TempFolder folder;
        {
            // Two saves leave both a main file and a backup, so the save under test goes through
            // every step, including the backup rename. The store stands at generation 2 after
            // this.
            SavedStore first(folder.Path());
            first.SetInt("k", 0);
            ASSERT_TRUE(first.Save());
            first.SetInt("k", 1);
            first.SetString("s", "old");
            ASSERT_TRUE(first.Save());
        }
        const auto oldMain = ReadBytes(folder.File("prefs.bin"));

        FaultyFileSystem fs(RealFileSystem::Instance());
        SavedStore store(folder.Path(), fs);
        ASSERT_TRUE(store.Load());
        store.SetInt("k", 2);
        store.SetString("s", "new");
        {
            LogCapture log;
            // Armed only after Load(), so that the count covers nothing but the save.
            fs.FailCall(fault.call, fault.nth);
            EXPECT_FALSE(store.Save());
            ASSERT_TRUE(fs.Failed()) << "the fault was never reached";
            EXPECT_EQ(CountLogLines({"save failed", fault.logged}), 1) << log.All();
        }
        // A failed save does not advance the generation, not even when the new file already has
        // its name. The retry therefore ends at 3 for every row.
        EXPECT_EQ(store.Generation(), 2u);
        EXPECT_FALSE(std::filesystem::exists(folder.File("prefs.tmp")));
        // When the second rename fails, prefs.bin may already have become the backup, so its
        // absence is allowed here. The reopen below checks that the old values can still be read,
        // from whichever file holds them.
        if (!fault.newStateVisible && std::filesystem::exists(folder.File("prefs.bin"))) {
            EXPECT_EQ(ReadBytes(folder.File("prefs.bin")), oldMain);
        }
        {
            SavedStore reopened(folder.Path());
            ASSERT_TRUE(reopened.Load());
            EXPECT_EQ(reopened.GetInt("k"), fault.newStateVisible ? 2 : 1);
            EXPECT_EQ(reopened.GetString("s", "?"), fault.newStateVisible ? "new" : "old");
        }

        // The same store, the fault gone: the whole snapshot is written again.
        store.SetInt("after", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(store.Generation(), 3u);
        SavedStore reopened(folder.Path());
        ASSERT_TRUE(reopened.Load());
        EXPECT_EQ(reopened.Generation(), 3u);
        EXPECT_EQ(reopened.Entries(),
                  (StoreEntries{{"k", 2}, {"s", std::string("new")}, {"after", 1}}));
        // And a good backup sits behind it.
        Snapshot backup;
        ASSERT_EQ(DecodeSnapshot(ReadBytes(folder.File("prefs.bak")), backup), DecodeStatus::Ok);
        // Which save the backup holds depends on how far the failed one got. Only the newest save
        // has "after", so fewer than three entries shows that the backup is an earlier one.
        EXPECT_LT(backup.entries.size(), 3u);
    }
}

TEST(SavedStoreFault, RepeatedFailuresNeverLoseTheLastGoodSave) {
    TempFolder folder;
    FaultyFileSystem fs(RealFileSystem::Instance());
    SavedStore store(folder.Path(), fs);
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    for (const Fault& fault : kFaults) {
        // After a failed folder flush the new value is already visible, which would break the
        // check for k=1 below.
        if (fault.newStateVisible) continue;
        // The edits pile up in the store although no save succeeds: 101, 201 and so on. Six rows
        // take part, so the final save writes 1 + 6 * 100 = 601, as generation 2 because the
        // failures did not count.
        store.SetInt("k", store.GetInt("k") + 100);
        fs.FailCall(fault.call, fault.nth);
        EXPECT_FALSE(store.Save()) << fault.name;
        SavedStore reopened(folder.Path());
        ASSERT_TRUE(reopened.Load()) << fault.name;
        EXPECT_EQ(reopened.GetInt("k"), 1) << fault.name;
    }
    ASSERT_TRUE(store.Save());
    SavedStore reopened(folder.Path());
    ASSERT_TRUE(reopened.Load());
    EXPECT_EQ(reopened.GetInt("k"), 601);
    EXPECT_EQ(reopened.Generation(), 2u);
}

// Two saves of "k": prefs.bin holds 2, the backup 1.
void SaveOneThenTwo(const TempFolder& folder) {
    // An ASSERT only leaves this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    SavedStore first(folder.Path());
    first.SetInt("k", 1);
    ASSERT_TRUE(first.Save());
    first.SetInt("k", 2);
    ASSERT_TRUE(first.Save());
}

TEST(SavedStoreFault, AMainFileThatCouldNotBeReadIsKeptAsideNotOverwritten) {
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(SaveOneThenTwo(folder));
    const auto newest = ReadBytes(folder.File("prefs.bin"));
    FaultyFileSystem fs(RealFileSystem::Instance());
    SavedStore store(folder.Path(), fs);
    fs.FailCall(FsCall::Read, 1);  // the disk hiccups on prefs.bin only
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("k"), 1) << "started from the backup";
    store.SetInt("k", 3);
    {
        LogCapture log;
        // prefs.bin still holds k=2, newer than the backup the store started from. Turning it into
        // the backup would replace k=1 with a file nobody has checked, so the save moves it aside
        // first.
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(test::CountLogLines({"prefs.bin", "could not be read", "prefs.bin.damaged-1"}),
                  1);
    }
    EXPECT_EQ(ReadBytes(folder.File("prefs.bin.damaged-1")), newest) << "the unread save is kept";
    SavedStore reopened(folder.Path());
    ASSERT_TRUE(reopened.Load());
    EXPECT_EQ(reopened.GetInt("k"), 3);
}

TEST(SavedStoreFault, ABackupThatCouldNotBeReadIsKeptAsideNotOverwritten) {
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(SaveOneThenTwo(folder));
    // The main file is read but fails its check, which sends Load() on to the backup. That makes
    // the backup the second read, the one that fails below.
    std::filesystem::resize_file(folder.File("prefs.bin"), 3);  // damaged
    const auto backup = ReadBytes(folder.File("prefs.bak"));
    FaultyFileSystem fs(RealFileSystem::Instance());
    SavedStore store(folder.Path(), fs);
    fs.FailCall(FsCall::Read, 2);  // and the backup cannot be read just now
    {
        LogCapture log;
        EXPECT_FALSE(store.Load()) << "starts from the defaults";
    }
    store.SetInt("k", 3);
    // The damaged main file was moved aside during Load(), so this save has nothing to turn into a
    // backup and prefs.bak is not touched yet. Only the next save needs that name, and must first
    // move the unread file away.
    ASSERT_TRUE(store.Save());  // becomes prefs.bin
    store.SetInt("k", 4);
    ASSERT_TRUE(store.Save());  // prefs.bin would become the backup
    EXPECT_EQ(ReadBytes(folder.File("prefs.bak.damaged-1")), backup) << "the unread backup is kept";
    SavedStore reopened(folder.Path());
    ASSERT_TRUE(reopened.Load());
    EXPECT_EQ(reopened.GetInt("k"), 4);
}

TEST(SavedStoreFault, MainRemovedBehindTheStoresBackStillSaves) {
    TempFolder folder;
    SavedStore store(folder.Path());
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    std::filesystem::remove(folder.File("prefs.bin"));
    store.SetInt("k", 2);
    // There is no prefs.bin left to turn into the backup. The save has to take that as normal and
    // not as a failed rename.
    ASSERT_TRUE(store.Save());
    SavedStore reopened(folder.Path());
    ASSERT_TRUE(reopened.Load());
    EXPECT_EQ(reopened.GetInt("k"), 2);
}

}  // namespace
}  // namespace pg
