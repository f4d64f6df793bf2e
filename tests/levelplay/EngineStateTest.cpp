// The game's state that the running engine stores (the flags a screen leaves
// for play, the level's carried counters, the rewarded adverts' requests): a new engine starts with
// every entry at 0 whatever the last one left, and the scene loads of one game keep them.
#include <gtest/gtest.h>

#include <optional>

#include "economy/RewardRequests.h"
#include "gamebase/Flags.h"
#include "levelplay/DeathCause.h"
#include "levelplay/GameFixture.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/LevelManager.h"
#include "screens/Defeat.h"
#include "screens/PlayScenes.h"
#include "screens/SpinWheel.h"
#include "screens/UnhideChickenMain.h"

namespace pg::test {
namespace {

struct Entry {
    const char* name;
    int& (*value)();
};

const Entry kEntries[] = {
    {"PlayScenes::CheckPaused", &PlayScenes::CheckPaused},
    {"UnhideChickenMain::CheckVibrate", &UnhideChickenMain::CheckVibrate},
    {"GameManagerBehavior::CoinsEarn", &GameManagerBehavior::CoinsEarn},
    {"LevelManager::CheckBuyHeath", &LevelManager::CheckBuyHeath},
    {"DeathCause::lastCause", &DeathCause::lastCause},
    {"Defeat::isTakeHeath", &Defeat::isTakeHeath},
    {"SpinWheel::checkFreeSpinInt", &SpinWheel::checkFreeSpinInt},
    {"RewardRequests::riding", &RewardRequests::riding},
    {"RewardRequests::owed", &RewardRequests::owed},
};

TEST(EngineState, ANewEngineStartsWithEveryEntryAtZero) {
    RegisterGameTypes();
    std::optional<Engine> first(std::in_place);
    for (const Entry& e : kEntries) e.value() = 7;
    // The names the screens use and those play reads are the same storage.
    EXPECT_EQ(PauseFlag::CheckPaused(), 7);
    EXPECT_EQ(VibrateFlag::CheckVibrate(), 7);
    first.reset();
    Engine second;
    for (const Entry& e : kEntries) EXPECT_EQ(e.value(), 0) << e.name;
}

using OneGame = GameFixture;

TEST_F(OneGame, ItsSceneLoadsKeepTheEngineState) {
    for (const Entry& e : kEntries) e.value() = 7;
    Load("HudLevel");
    Step();
    for (const Entry& e : kEntries) EXPECT_EQ(e.value(), 7) << e.name;
}

}  // namespace
}  // namespace pg::test
