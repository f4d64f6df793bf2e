// The game's state that the running engine stores (the flags a screen leaves
// for play, the level's carried counters, the rewarded adverts' requests): a new engine starts with
// every entry at 0 whatever the last one left, and the scene loads of one game keep them.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>

#include "economy/RewardRequests.h"
#include "gamebase/FXSound.h"
#include "gamebase/Flags.h"
#include "gamebase/Music.h"
#include "levelplay/DeathCause.h"
#include "levelplay/GameFixture.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/LevelManager.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"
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

TEST(EngineState, ANewGameStartsWithEveryEntryAtZero) {
    RegisterGameTypes();  // as the app and the simulator do before their Runtime
    for (bool runtime : {false, true}) {
        SCOPED_TRACE(runtime ? "a runtime, as the app and the simulator make one"
                             : "an engine, as the game fixtures make one");
        std::optional<Engine> first(std::in_place);
        for (const Entry& e : kEntries) e.value() = 7;
        // The names the screens use and those play reads are the same storage.
        EXPECT_EQ(PauseFlag::CheckPaused(), 7);
        EXPECT_EQ(VibrateFlag::CheckVibrate(), 7);
        first.reset();
        if (runtime) {
            HeadlessBackend backend(720, 1280);
            Runtime game(backend);
            for (const Entry& e : kEntries) EXPECT_EQ(e.value(), 0) << e.name;
        } else {
            Engine second;
            for (const Entry& e : kEntries) EXPECT_EQ(e.value(), 0) << e.name;
        }
    }
}

using OneGame = GameFixture;

TEST_F(OneGame, ItsSceneLoadsKeepTheEngineState) {
    Boot();  // the services that outlive loads
    ASSERT_TRUE(TrackingSceneController::THIS() && Music::THIS() && FXSound::THIS());
    const Object* services[] = {TrackingSceneController::THIS().Get(), Music::THIS().Get(),
                                FXSound::THIS().Get()};
    for (const Entry& e : kEntries) e.value() = 7;
    // Neither scene holds a service of its own and no screen chose a mode,
    // so nothing in them writes this state.
    for (const char* scene : {"Home", "HudLevel"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        Step();
        for (const Entry& e : kEntries) EXPECT_EQ(e.value(), 7) << e.name;
        const Object* now[] = {TrackingSceneController::THIS().Get(), Music::THIS().Get(),
                               FXSound::THIS().Get()};
        for (size_t i = 0; i < std::size(now); ++i) EXPECT_EQ(now[i], services[i]);
    }
}

}  // namespace
}  // namespace pg::test
