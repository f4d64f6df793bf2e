// The device's unique identifier on the desktop: made once per save folder
// and kept across launches; a damaged one is replaced; without a folder it
// lasts the run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/SystemInfo.h"
#include "platform/store/Prefs.h"

namespace pg {
namespace {

struct DeviceId : ::testing::Test {
    std::filesystem::path root;
    void SetUp() override {
        root =
            std::filesystem::temp_directory_path() /
            ("pg_device_id_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "a");
        std::filesystem::create_directories(root / "b");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // The identifier a launch with this save folder sees.
    std::string Launch(const std::string& folder) {
        Engine engine;
        if (!folder.empty()) engine.Get<Prefs>().Open((root / folder).string());
        return SystemInfo::DeviceUniqueIdentifier();
    }
};

bool LooksRight(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(DeviceId, IsKeptPerSaveFolderAcrossLaunches) {
    const std::string first = Launch("a");
    EXPECT_TRUE(LooksRight(first)) << first;
    EXPECT_EQ(Launch("a"), first);
    EXPECT_NE(Launch("b"), first) << "another install, another device";
}

TEST_F(DeviceId, ADamagedFileIsReplacedAndAFolderlessRunGetsOneOfItsOwn) {
    std::ofstream(root / "a" / SystemInfo::kFileName) << "not-an-id\n";
    const std::string fresh = Launch("a");
    EXPECT_TRUE(LooksRight(fresh)) << fresh;
    EXPECT_EQ(Launch("a"), fresh);
    const std::string alone = Launch("");
    EXPECT_TRUE(LooksRight(alone));
    EXPECT_NE(alone, fresh);
}

// A link or a pipe planted under the identifier's name (or its temporary)
// is neither read through, waited on nor written through.
TEST_F(DeviceId, APlantedLinkOrPipeIsReplacedNotFollowed) {
    const std::filesystem::path victim = root / "victim";
    const std::filesystem::path file = root / "a" / SystemInfo::kFileName;
    std::ofstream(victim) << "0123456789abcdef0123456789abcdef\n";
    for (const std::filesystem::path& planted :
         {file, std::filesystem::path(file.string() + ".tmp")}) {
        SCOPED_TRACE(planted.filename().string());
        std::filesystem::remove(file);
        std::filesystem::create_symlink(victim, planted);
        const std::string id = Launch("a");
        EXPECT_TRUE(LooksRight(id)) << id;
        EXPECT_NE(id, "0123456789abcdef0123456789abcdef") << "not read through the link";
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        std::ifstream in(victim);
        std::string kept;
        std::getline(in, kept);
        EXPECT_EQ(kept, "0123456789abcdef0123456789abcdef") << "not written through the link";
        EXPECT_EQ(Launch("a"), id);
        std::filesystem::remove(planted);
    }
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_TRUE(LooksRight(Launch("a"))) << "a pipe does not hold the launch";
}

}  // namespace
}  // namespace pg
