// Damaged files on start: kept aside, the backup used, the log says so.
#include <gtest/gtest.h>

#include <functional>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/SavedStore.h"

namespace pg {
namespace {

using test::CountLogLines;
using test::LogCapture;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
};

// Tests below pick entries by position (0, 2 and 3), so inserting or reordering entries changes
// what they damage.
const Damage kDamages[] = {
    {"truncated", [](Bytes& b) { b.resize(b.size() - 5); }},
    {"cut to the header", [](Bytes& b) { b.resize(20); }},
    {"flipped payload byte", [](Bytes& b) { b[b.size() / 2] ^= 0x10; }},
    {"flipped checksum byte", [](Bytes& b) { b.back() ^= 0x80; }},
    {"bad magic", [](Bytes& b) { b[0] = 'Z'; }},
    {"zero length", [](Bytes& b) { b.clear(); }},
    {"huge length field", [](Bytes& b) { b[11] = 0x7F; }},
    {"garbage appended", [](Bytes& b) { b.insert(b.end(), 100, 0xEE); }},
    {"zeroed", [](Bytes& b) { std::fill(b.begin(), b.end(), 0); }},
    {"oversized", [](Bytes& b) { b.resize(snapshot_format::kMaxFileSize + 1, 'x'); }},
};

class SavedStoreDamageTest : public testing::Test {
  protected:
    // Two saves: prefs.bak holds {k=1, s=first}, prefs.bin holds {k=2, s=second}.
    void SetUp() override {
        // The second Save() turns the first file into prefs.bak. The two saves differ in both
        // values and in generation, so a test can tell from any of them which file was loaded.
        SavedStore store(folder.Path());
        store.SetInt("k", 1);
        store.SetString("s", "first");
        ASSERT_TRUE(store.Save());
        store.SetInt("k", 2);
        store.SetString("s", "second");
        ASSERT_TRUE(store.Save());
    }

    // Returns the bytes as written back, so a test can check that the file kept aside is exactly
    // the damaged one.
    Bytes DamageFile(const char* name, const Damage& damage) {
        Bytes bytes = ReadBytes(folder.File(name));
        damage.apply(bytes);
        WriteBytes(folder.File(name), bytes);
        return bytes;
    }

    TempFolder folder;
};

TEST_F(SavedStoreDamageTest, DamagedMainIsKeptAsideAndTheBackupUsed) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // The fixture is set up once per test, not once per damage, so each round rebuilds it by
        // hand. Leftovers from an earlier round would push the kept file's number past damaged-1
        // and add to the folder listing.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
        SetUp();
        const Bytes damaged = DamageFile("prefs.bin", damage);

        // Capturing starts after the saves and anew in each round, so the expected count of 1
        // covers this load alone.
        LogCapture log;
        SavedStore store(folder.Path());
        EXPECT_TRUE(store.Load());
        EXPECT_EQ(store.GetInt("k"), 1);
        EXPECT_EQ(store.GetString("s", "?"), "first");
        EXPECT_EQ(store.Generation(), 1u);
        EXPECT_EQ(CountLogLines({"prefs.bin", "failed its check", "prefs.bin.damaged-1"}), 1)
            << log.All();
        EXPECT_EQ(CountLogLines({"using the backup", "prefs.bak"}), 1) << log.All();

        // The damaged bytes are kept as they were found, out of the way.
        EXPECT_EQ(ReadBytes(folder.File("prefs.bin.damaged-1")), damaged);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.bak", "prefs.bin.damaged-1"}));

        // Saving from here writes a fresh main file; the good backup stays.
        store.SetInt("k", 3);
        // With prefs.bin moved away there is nothing to turn into a backup, so prefs.bak must
        // still hold k=1 afterwards. The generation counts on from the loaded backup, 1 + 1 = 2,
        // so it repeats the number of the damaged save.
        ASSERT_TRUE(store.Save());
        SavedStore reopened(folder.Path());
        EXPECT_TRUE(reopened.Load());
        EXPECT_EQ(reopened.GetInt("k"), 3);
        EXPECT_EQ(reopened.GetString("s", "?"), "first");
        EXPECT_EQ(reopened.Generation(), 2u);
        Snapshot backup;
        ASSERT_EQ(DecodeSnapshot(ReadBytes(folder.File("prefs.bak")), backup), DecodeStatus::Ok);
        EXPECT_EQ(backup.entries.at("k"), StoreValue(1));
    }
}

// Each file gets its own damaged-1, since the number is counted per file name. Load() returns
// false here, yet the store must stay usable: the save that follows has to succeed and reopen.
TEST_F(SavedStoreDamageTest, BothDamagedStartsFromDefaults) {
    DamageFile("prefs.bin", kDamages[2]);
    DamageFile("prefs.bak", kDamages[0]);

    LogCapture log;
    SavedStore store(folder.Path());
    EXPECT_FALSE(store.Load());
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.GetInt("k", 77), 77);
    EXPECT_EQ(store.Generation(), 0u);
    EXPECT_EQ(CountLogLines({"prefs.bin", "kept aside as prefs.bin.damaged-1"}), 1) << log.All();
    EXPECT_EQ(CountLogLines({"prefs.bak", "kept aside as prefs.bak.damaged-1"}), 1) << log.All();
    EXPECT_EQ(CountLogLines({"starting from defaults"}), 1) << log.All();

    store.SetInt("k", 5);
    ASSERT_TRUE(store.Save());
    SavedStore reopened(folder.Path());
    EXPECT_TRUE(reopened.Load());
    EXPECT_EQ(reopened.GetInt("k"), 5);
}

// A missing file is logged differently from a damaged one, and the load still counts as a success
// because the backup supplies the values.
TEST_F(SavedStoreDamageTest, MissingMainFallsBackToTheBackup) {
    std::filesystem::remove(folder.File("prefs.bin"));
    LogCapture log;
    SavedStore store(folder.Path());
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("k"), 1);
    EXPECT_EQ(CountLogLines({"prefs.bin is missing", "using the backup"}), 1) << log.All();
}

TEST_F(SavedStoreDamageTest, LaterDamageNeverOverwritesAnEarlierKeptFile) {
    const Bytes first = DamageFile("prefs.bin", kDamages[3]);
    {
        SavedStore store(folder.Path());
        store.Load();
        store.SetInt("k", 10);
        ASSERT_TRUE(store.Save());
        // The first save writes k=10 to prefs.bin while the backup still holds k=1. Saving again,
        // with nothing changed, moves a k=10 file into the backup; without it the fallback below
        // would find 1.
        ASSERT_TRUE(store.Save());
    }
    const Bytes second = DamageFile("prefs.bin", kDamages[0]);
    // If both damaged files had the same bytes, the checks at the end could not tell whether
    // damaged-1 had been overwritten.
    ASSERT_NE(first, second);

    LogCapture log;
    SavedStore store(folder.Path());
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("k"), 10) << "the backup is the save before the damaged one";
    EXPECT_EQ(CountLogLines({"kept aside as prefs.bin.damaged-2"}), 1) << log.All();
    EXPECT_EQ(ReadBytes(folder.File("prefs.bin.damaged-1")), first);
    EXPECT_EQ(ReadBytes(folder.File("prefs.bin.damaged-2")), second);
}

TEST_F(SavedStoreDamageTest, DamagedMainThatCannotBeMovedNeverBecomesTheBackup) {
    const Bytes goodBackup = ReadBytes(folder.File("prefs.bak"));
    DamageFile("prefs.bin", kDamages[2]);
    test::FaultyFileSystem fs(RealFileSystem::Instance());
    // The first rename is the one that would move the damaged prefs.bin aside, so the bad file
    // keeps its name while the store runs from the backup.
    fs.FailCall(test::FsCall::Rename, 1);
    LogCapture log;
    SavedStore store(folder.Path(), fs);
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(CountLogLines({"prefs.bin", "could not keep it aside"}), 1) << log.All();
    EXPECT_EQ(store.GetInt("k"), 1);

    store.SetInt("k", 4);
    // A normal save turns prefs.bin into the backup. Here that would replace the only good file
    // with the damaged one, so the save must leave prefs.bak alone, byte for byte.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(folder.File("prefs.bak")), goodBackup);
    SavedStore reopened(folder.Path());
    EXPECT_TRUE(reopened.Load());
    EXPECT_EQ(reopened.GetInt("k"), 4);
}

TEST_F(SavedStoreDamageTest, UnreadableMainIsLeftInPlace) {
    // A read error may pass, so the file is not moved; the backup still serves.
    test::FaultyFileSystem fs(RealFileSystem::Instance());
    // The main file is read first, so this fails prefs.bin and lets the backup through.
    fs.FailCall(test::FsCall::Read, 1);
    LogCapture log;
    SavedStore store(folder.Path(), fs);
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("k"), 1);
    EXPECT_EQ(CountLogLines({"could not read prefs.bin"}), 1) << log.All();
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.bak", "prefs.bin"}));
}

}  // namespace
}  // namespace pg
