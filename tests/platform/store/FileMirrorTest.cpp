// The mirror of the real file system: a copy that repeats what it is told,
// step by step, holds the folder as it is, and a copy cut short after any
// step holds a store that loads with one of its saved states.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "StoreTestSupport.h"
#include "platform/services/AnalyticsFile.h"
#include "platform/store/FileSystem.h"
#include "platform/store/SavedStore.h"

namespace pg {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Does what the web app's mirror does with each step: reads the file as it
// stands then and keeps a copy under its name.
class CopyingMirror final : public FileMirror {
  public:
    struct Step {
        std::string what, path, to;
        Bytes bytes;
    };
    std::vector<Step> steps;

    void Stored(const std::string& path) override {
        steps.push_back({"stored", path, "", ReadBytes(path)});
    }
    void Moved(const std::string& from, const std::string& to) override {
        steps.push_back({"moved", from, to, ReadBytes(to)});
    }
    void Removed(const std::string& path) override { steps.push_back({"removed", path, "", {}}); }

    // The copy after the first `count` steps, by name.
    std::map<std::string, Bytes> Copy(size_t count) const {
        std::map<std::string, Bytes> files;
        for (size_t i = 0; i < count && i < steps.size(); ++i) {
            const Step& s = steps[i];
            if (s.what == "stored") {
                files[s.path] = s.bytes;
            } else if (s.what == "moved") {
                files.erase(s.path);
                files[s.to] = s.bytes;
            } else {
                files.erase(s.path);
            }
        }
        return files;
    }
};

std::map<std::string, Bytes> FolderNow(const std::string& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().string()] = ReadBytes(e.path().string());
    return files;
}

class FileMirrorTest : public testing::Test {
  protected:
    void SetUp() override { RealFileSystem::Instance().SetMirror(&mirror); }
    void TearDown() override { RealFileSystem::Instance().SetMirror(nullptr); }
    TempFolder folder;
    CopyingMirror mirror;
};

TEST_F(FileMirrorTest, TheCopyHoldsTheFolderAsItIs) {
    {
        SavedStore store(folder.Path());
        for (int i = 1; i <= 3; ++i) {
            store.SetInt("GOLD", i * 10);
            ASSERT_TRUE(store.Save());
        }
        AnalyticsFile log(folder.Path());
        log.Write("{\"seq\":1}\n");
        log.Write("{\"seq\":2}\n");
    }
    // A damaged store is kept aside on the next start: a rename the copy repeats.
    Bytes main = ReadBytes(folder.File("prefs.bin"));
    main[main.size() / 2] ^= 0x10;
    WriteBytes(folder.File("prefs.bin"), main);
    mirror.Stored(folder.File("prefs.bin"));  // written behind its back
    SavedStore reopened(folder.Path());
    reopened.Load();
    EXPECT_EQ(reopened.GetInt("GOLD", 0), 20);  // the backup's
    EXPECT_EQ(mirror.Copy(mirror.steps.size()), FolderNow(folder.Path()));
}

TEST_F(FileMirrorTest, ACopyCutShortAfterAnyStepLoadsOneSavedState) {
    {
        SavedStore store(folder.Path());
        for (int i = 1; i <= 4; ++i) {
            store.SetInt("GOLD", i * 10);
            ASSERT_TRUE(store.Save());
        }
    }
    RealFileSystem::Instance().SetMirror(nullptr);
    ASSERT_GT(mirror.steps.size(), 8u);
    for (size_t cut = 0; cut <= mirror.steps.size(); ++cut) {
        TempFolder restored;
        for (const auto& [path, bytes] : mirror.Copy(cut)) {
            const std::string name = std::filesystem::path(path).filename().string();
            WriteBytes(restored.File(name), bytes);
        }
        SavedStore store(restored.Path());
        store.Load();
        // Every save the copy saw completed, or the one after it: never a
        // mix, never older.
        int completed = 0;
        for (size_t i = 0; i < cut; ++i)
            if (mirror.steps[i].what == "moved" && mirror.steps[i].to == folder.File("prefs.bin"))
                ++completed;
        const int gold = store.GetInt("GOLD", 0);
        EXPECT_TRUE(gold == completed * 10 || gold == (completed + 1) * 10)
            << "cut after step " << cut << ": " << gold;
    }
}

TEST_F(FileMirrorTest, FailedStepsAndStepsAfterTheMirrorIsGoneAreNotReported) {
    RealFileSystem& fs = RealFileSystem::Instance();
    EXPECT_FALSE(fs.Rename(folder.File("missing"), folder.File("other")));
    EXPECT_FALSE(fs.Remove(folder.File("missing")));
    EXPECT_TRUE(mirror.steps.empty());
    fs.SetMirror(nullptr);
    ASSERT_TRUE(WriteWholeFile(folder.File("x"), BytesOf("x")));
    EXPECT_TRUE(mirror.steps.empty());
}

}  // namespace
}  // namespace pg
