// The store's entries across a save and a reload, on the real disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/SavedStore.h"

namespace pg {
namespace {

using test::CountLogLines;
using test::LogCapture;
using test::TempFolder;

// Runs a SavedStore against a real scratch folder: set entries, save, then read them back through
// a second store object on the same folder. The folder is the only thing the two stores share, so
// whatever the second one sees must have gone through the files. Inner blocks end the first
// store's life before the next one opens, as a restart would. Reopen drops the result of Load, so
// tests that check that result build their store by hand. Where log lines are counted, the capture
// starts only after the setup saves, which keeps setup lines out of the counts.
class SavedStoreTest : public testing::Test {
  protected:
    // A second store on the same folder, as the next launch would see it.
    static SavedStore Reopen(const TempFolder& at) {
        SavedStore store(at.Path());
        store.Load();
        return store;
    }

    // The framework builds a new fixture for each test, so each one starts with an empty folder
    // and cannot see files left by another.
    TempFolder folder;
};

TEST_F(SavedStoreTest, EntriesSurviveSaveAndReload) {
    // The explicit length keeps all five bytes; without it the string would end at the embedded
    // zero and hold only "a".
    const std::string binary("a\0b\xff\x01", 5);
    const std::string large(200'000, 'L');
    {
        SavedStore store(folder.Path());
        // With no file in the folder Load reports false, yet the store stays usable, as the sets
        // and the save below show.
        EXPECT_FALSE(store.Load());
        store.SetInt("count", 12);
        store.SetInt("max", INT_MAX);
        store.SetInt("min", INT_MIN);
        // These two keys differ only in case and must stay separate entries.
        store.SetInt("Case", 1);
        store.SetInt("case", 2);
        store.SetString("name", "pilot");
        store.SetString("binary", binary);
        store.SetString("large", large);
        store.SetString("blank", "");
        store.SetString("", "empty key");
        ASSERT_TRUE(store.Save());
    }
    SavedStore store = Reopen(folder);
    EXPECT_EQ(store.GetInt("count"), 12);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("Case"), 1);
    EXPECT_EQ(store.GetInt("case"), 2);
    // The default "?" equals none of the stored strings, so a lost entry cannot pass for a loaded
    // one.
    EXPECT_EQ(store.GetString("name", "?"), "pilot");
    EXPECT_EQ(store.GetString("binary", "?"), binary);
    EXPECT_EQ(store.GetString("large", "?"), large);
    // An empty string is a stored value, not an absent one: the read gives "" and not the default.
    EXPECT_EQ(store.GetString("blank", "?"), "");
    EXPECT_TRUE(store.HasKey("blank"));
    EXPECT_EQ(store.GetString("", "?"), "empty key");
    // Ten keys were set. Folding "Case" into "case", or losing the empty key, would give nine.
    EXPECT_EQ(store.Entries().size(), 10u);
}

TEST_F(SavedStoreTest, AbsentKeysGiveTheDefault) {
    SavedStore store(folder.Path());
    store.Load();
    store.SetInt("present", 5);
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetInt("absent", -7), -7);
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("Present", 3), 3);
    EXPECT_EQ(store.FindString("absent"), nullptr);
    // Must come after the reads above, since it checks that none of them added the key as a side
    // effect.
    EXPECT_FALSE(store.HasKey("absent")) << "reading must not create the entry";
    EXPECT_TRUE(store.HasKey("present"));
}

TEST_F(SavedStoreTest, WritesReplaceEntriesOfEitherKind) {
    SavedStore store(folder.Path());
    store.SetInt("k", 1);
    store.SetString("k", "now text");
    EXPECT_EQ(store.GetString("k", "?"), "now text");
    // Stops the test on null, because the next line dereferences the pointer.
    ASSERT_NE(store.FindString("k"), nullptr);
    EXPECT_EQ(*store.FindString("k"), "now text");
    store.SetInt("k", 4);
    EXPECT_EQ(store.GetInt("k"), 4);
    EXPECT_EQ(store.FindString("k"), nullptr) << "an integer is no string";
    ASSERT_TRUE(store.Save());
    // The key went from integer to text and back, and only the last kind and value may reach the
    // disk.
    EXPECT_EQ(Reopen(folder).GetInt("k"), 4);
}

TEST_F(SavedStoreTest, DeletionsAreSaved) {
    {
        SavedStore store(folder.Path());
        store.SetInt("gone", 1);
        store.SetInt("kept", 2);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("gone");
        // Deleting an absent key does nothing and must not spoil the save that follows.
        store.DeleteKey("never there");
        ASSERT_TRUE(store.Save());
    }
    {
        SavedStore store = Reopen(folder);
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("kept"), 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("kept"));
        ASSERT_TRUE(store.Save());
    }
    // Built by hand because the result of Load matters here: a file with zero entries loads as
    // true, while a folder with no file gives false.
    SavedStore store(folder.Path());
    EXPECT_TRUE(store.Load()) << "an empty snapshot is still a good one";
    EXPECT_TRUE(store.Entries().empty());
}

TEST_F(SavedStoreTest, WrongKindReadLogsReturnsDefaultAndKeepsEverything) {
    {
        SavedStore store(folder.Path());
        store.SetInt("number", 5);
        store.SetString("text", "hi");
        store.SetString("odd\nkey", "x");
        store.SetInt("other", 1);
        ASSERT_TRUE(store.Save());
    }
    {
        SavedStore store = Reopen(folder);
        // Starts after the reload, so the count of three below covers just the three wrong-kind
        // reads, one line each.
        LogCapture log;
        EXPECT_EQ(store.GetString("number", "def"), "def");
        EXPECT_EQ(store.GetInt("text", 9), 9);
        EXPECT_EQ(store.GetInt("odd\nkey", 3), 3);
        EXPECT_EQ(CapturedLog().size(), 3u) << log.All();
        // The line names the kind that is stored, not the one asked for: "number" was read as a
        // string but is reported as an integer.
        EXPECT_EQ(CountLogLines({"\"number\"", "integer"}), 1) << log.All();
        EXPECT_EQ(CountLogLines({"\"text\"", "string"}), 1) << log.All();
        // The key is escaped, so it cannot start a forged line.
        EXPECT_EQ(CountLogLines({"\"odd\\nkey\""}), 1) << log.All();
        for (const std::string& line : CapturedLog()) EXPECT_EQ(line.find('\n'), std::string::npos);

        // Saving after the failed reads shows that they neither converted nor dropped the entries:
        // the reload below finds them with their first kind and value.
        store.SetInt("other", 2);
        ASSERT_TRUE(store.Save());
    }
    SavedStore store = Reopen(folder);
    EXPECT_EQ(store.GetInt("number"), 5);
    EXPECT_EQ(store.GetString("text", "?"), "hi");
    EXPECT_EQ(store.GetString("odd\nkey", "?"), "x");
    EXPECT_EQ(store.GetInt("other"), 2);
}

TEST_F(SavedStoreTest, GenerationCountsSuccessfulSavesAcrossLaunches) {
    {
        SavedStore store(folder.Path());
        store.Load();
        EXPECT_EQ(store.Generation(), 0u);
        // Nothing was changed before either save, yet each adds one: the generation counts saves,
        // not edits. It goes 0, 1, 2 here and on to 3 after the reload.
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(store.Generation(), 2u);
    }
    SavedStore store = Reopen(folder);
    EXPECT_EQ(store.Generation(), 2u);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.Generation(), 3u);
}

TEST_F(SavedStoreTest, LoadDropsUnsavedChanges) {
    SavedStore store(folder.Path());
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("k", 2);
    store.SetInt("new", 3);
    // Load replaces the entries in memory instead of merging: "k" returns to the saved 1 and the
    // never-saved "new" disappears.
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("k"), 1);
    EXPECT_FALSE(store.HasKey("new"));
}

TEST_F(SavedStoreTest, SaveLeavesOnlyTheSnapshotAndItsBackup) {
    SavedStore store(folder.Path());
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    // The first save has no earlier snapshot to keep, so there is no backup yet, and the temporary
    // file must be gone too.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.bin"}));
    store.SetInt("k", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.bak", "prefs.bin"}));

    // The backup is the previous good snapshot.
    Snapshot backup;
    // Decodes the backup directly, since a store opened on this folder would answer from the newer
    // main file. The first save wrote generation 1 with k = 1, and the second moved on to
    // generation 2.
    ASSERT_EQ(DecodeSnapshot(test::ReadBytes(folder.File("prefs.bak")), backup), DecodeStatus::Ok);
    EXPECT_EQ(backup.generation, 1u);
    EXPECT_EQ(backup.entries, (StoreEntries{{"k", 1}}));
}

TEST_F(SavedStoreTest, FolderPathWithTrailingSlashWorks) {
    SavedStore store(folder.Path() + "/");
    store.SetInt("k", 8);
    ASSERT_TRUE(store.Save());
    // Reopened without the slash, which shows that both spellings reach the same files.
    EXPECT_EQ(Reopen(folder).GetInt("k"), 8);
}

TEST_F(SavedStoreTest, AFolderRemovedWhileTheGameRunsIsMadeAgainByTheNextSave) {
    // The store is built before its folder exists; only the save needs the folder to be there.
    SavedStore store(folder.Path() + "/game");
    std::filesystem::create_directory(folder.Path() + "/game");
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    std::filesystem::remove_all(folder.Path() + "/game");

    LogCapture log;
    store.SetInt("k", 2);
    EXPECT_TRUE(store.Save()) << log.All();
    EXPECT_EQ(CountLogLines({"save folder", "making it again"}), 1) << log.All();
    // Making the folder again counts as part of a good save, so the message of a failed one must
    // not appear.
    EXPECT_EQ(CountLogLines({"previous snapshot is kept"}), 0) << log.All();
    SavedStore next(folder.Path() + "/game");
    EXPECT_TRUE(next.Load());
    EXPECT_EQ(next.GetInt("k"), 2);
}

// Something planted under one of the store's names, by an attacker or by
// accident: a save never writes through it, a load never blocks on it or
// reads through it, and the game goes on with what it can trust.
TEST_F(SavedStoreTest, LinksAndPipesUnderItsNamesAreNeitherFollowedNorOpened) {
    TempFolder outside;
    const std::string victim = outside.File("victim");
    const std::vector<std::uint8_t> precious(1221, 'v');
    struct Case {
        const char* name;
        std::string_view file;
        bool pipe;
    };
    for (const Case& c : {Case{"link at the temporary", SavedStore::kTempName, false},
                          Case{"link at the snapshot", SavedStore::kMainName, false},
                          Case{"link at the backup", SavedStore::kBackupName, false},
                          Case{"pipe at the snapshot", SavedStore::kMainName, true}}) {
        SCOPED_TRACE(c.name);
        // A new folder per case, so files set aside or replaced in one case do not reach the next.
        TempFolder saves;
        {
            // Two saves with the same entries leave k = 7 in both the main file and the backup, so
            // whichever is replaced below, the other can still supply it.
            SavedStore first(saves.Path());
            first.SetInt("k", 7);
            ASSERT_TRUE(first.Save());
            ASSERT_TRUE(first.Save());  // a backup exists too
        }
        test::WriteBytes(victim, precious);
        const std::string planted = saves.File(c.file);
        // The name must be free before a pipe or link can be made there. After a good save the
        // temporary does not exist, and removing an absent file is no error.
        std::filesystem::remove(planted);
        if (c.pipe)
            ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink(victim, planted);

        LogCapture log;
        SavedStore store(saves.Path());
        store.Load();  // returns at once: the test would hang here otherwise
        EXPECT_EQ(store.GetInt("k"), 7) << "the other good file is used";
        store.SetInt("k", 8);
        EXPECT_TRUE(store.Save()) << log.All();
        EXPECT_EQ(test::ReadBytes(victim), precious) << "nothing is written through a link";
        // symlink_status looks at the name itself; plain status would follow a link and report the
        // regular file behind it.
        for (const std::string_view name : {SavedStore::kMainName, SavedStore::kBackupName})
            EXPECT_TRUE(
                std::filesystem::is_regular_file(std::filesystem::symlink_status(saves.File(name))))
                << name << " is a plain file again";
        // Only the two cases at the main name expect this message.
        if (c.file == SavedStore::kMainName) {
            EXPECT_EQ(CountLogLines({"is not a regular file", "kept aside"}), 1) << log.All();
        }
        EXPECT_EQ(Reopen(saves).GetInt("k"), 8);
    }
}

}  // namespace
}  // namespace pg
