#include "RegisterGame.h"

#include <mutex>

#include "demo/DemoBehaviours.h"
#include "economy/EconomyCarry.h"
#include "economy/EconomyServices.h"
#include "economy/RewardState.h"
#include "gamebase/Flags.h"
#include "gamebase/SoundPlayers.h"
#include "levelplay/PlayState.h"
#include "platform/core/Engine.h"
#include "player/ShipState.h"
#include "screens/BackKeyLoad.h"
#include "screens/MapCalls.h"
#include "screens/ScreenCarry.h"

namespace pg {

void RegisterGamebaseTypes();
void RegisterLevelplayTypes();
void RegisterScreensTypes();
void RegisterPlayerTypes();
void RegisterEconomyTypes();

// The game's state that an engine owns is made with the engine, so no frame
// of play pays for making it.
void MakeEngineGameState() {
    Engine::Current().Get<ScreenFlags>();
    Engine::Current().Get<PlayState>();
    Engine::Current().Get<SoundPlayers>();
    Engine::Current().Get<ShipState>();
    Engine::Current().Get<EconomyServices>();
    Engine::Current().Get<RewardState>();
    Engine::Current().Get<EconomyCarry>();
    Engine::Current().Get<ScreenCarry>();
    Engine::Current().Get<MapCalls::Hooks>();
    Engine::Current().Get<BackKeyOrder::State>();
}

void RegisterGameTypes() {
    // Once for the process, whichever thread asks first; the others wait.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterGamebaseTypes();
        RegisterLevelplayTypes();
        RegisterScreensTypes();
        RegisterPlayerTypes();
        RegisterEconomyTypes();
        RegisterDemoTypes();
        Engine::OnFreshGame(MakeEngineGameState);
    });
}

}  // namespace pg
