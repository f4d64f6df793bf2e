// The saved store reaches the disk when the game is left, not only at the
// game's own saves: closing the window, the game's own quit and losing
// focus (after which a phone may end the app unasked) each write it out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/services/Application.h"
#include "platform/store/Prefs.h"
#include "platform/store/SavedStore.h"

namespace pg {
namespace {

struct SaveOnLeave : ::testing::Test {
    std::filesystem::path folder;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("pg_saveonleave_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // What a new launch would read.
    int OnDisk(const std::string& key) const {
        SavedStore disk(folder.string());
        disk.Load();
        return disk.GetInt(key, -1);
    }
};

TEST_F(SaveOnLeave, EachWayOfLeavingWritesTheStoreOut) {
    struct Case {
        const char* how;
        std::function<void(HeadlessBackend&)> leave;
    } cases[] = {
        {"window closed", [](HeadlessBackend& b) { b.RequestQuit(); }},
        {"game quits", [](HeadlessBackend&) { Application::Quit(); }},
        {"focus lost", [](HeadlessBackend& b) { b.SetFocused(false); }},
    };
    int value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        HeadlessBackend backend{720, 1280};
        Runtime runtime{backend};
        // No scene is needed: the store is the runtime's own concern.
        runtime.engine().Get<Prefs>().Open(folder.string());
        const int before = OnDisk("unsaved");
        runtime.engine().Get<Prefs>().Store().SetInt("unsaved", ++value);
        runtime.Frame(1.0 / 60);
        EXPECT_EQ(OnDisk("unsaved"), before) << "nothing is written while playing on";
        c.leave(backend);
        runtime.Frame(1.0 / 60);
        EXPECT_EQ(OnDisk("unsaved"), value);
    }
}

TEST_F(SaveOnLeave, AHeldGameWritesNothingMore) {
    HeadlessBackend backend{720, 1280};
    Runtime runtime{backend};
    runtime.engine().Get<Prefs>().Open(folder.string());
    backend.SetFocused(false);
    runtime.Frame(1.0 / 60);
    const uint64_t saves = runtime.engine().Get<Prefs>().Store().Generation();
    EXPECT_GT(saves, 0u);
    for (int i = 0; i < 10; ++i) runtime.Frame(1.0 / 60);
    EXPECT_EQ(runtime.engine().Get<Prefs>().Store().Generation(), saves);
}

}  // namespace
}  // namespace pg
