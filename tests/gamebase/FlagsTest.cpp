// The flags a screen leaves for play belong to the engine that runs the
// game: a new engine starts with both at 0 whatever the last one left, and
// the scene loads of one game keep them.
#include <gtest/gtest.h>

#include <optional>

#include "gamebase/Flags.h"
#include "levelplay/GameFixture.h"
#include "screens/PlayScenes.h"
#include "screens/UnhideChickenMain.h"

namespace pg::test {
namespace {

TEST(ScreenFlags, ANewEngineStartsWithBothAtZero) {
    RegisterGameTypes();
    std::optional<Engine> first(std::in_place);
    PlayScenes::CheckPaused() = 1;
    UnhideChickenMain::CheckVibrate() = 1;
    // The names the screens use and those play reads are the same storage.
    EXPECT_EQ(PauseFlag::CheckPaused(), 1);
    EXPECT_EQ(VibrateFlag::CheckVibrate(), 1);
    first.reset();
    Engine second;
    EXPECT_EQ(PauseFlag::CheckPaused(), 0);
    EXPECT_EQ(VibrateFlag::CheckVibrate(), 0);
}

using OneGame = GameFixture;

TEST_F(OneGame, ItsSceneLoadsKeepTheFlags) {
    PauseFlag::CheckPaused() = 1;
    VibrateFlag::CheckVibrate() = 1;
    Load("HudLevel");
    Step();
    EXPECT_EQ(PauseFlag::CheckPaused(), 1);
    EXPECT_EQ(VibrateFlag::CheckVibrate(), 1);
}

}  // namespace
}  // namespace pg::test
