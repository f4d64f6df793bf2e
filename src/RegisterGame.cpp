#include "RegisterGame.h"

#include <type_traits>

#include "GameStatics.h"
#include "demo/DemoBehaviours.h"
#include "platform/core/Engine.h"

namespace pg {

void RegisterGamebaseTypes();
void RegisterLevelplayTypes();
void RegisterScreensTypes();
void RegisterPlayerTypes();
void RegisterEconomyTypes();

void ResetGameStatics() {
    VisitGameStatics(
        [](const char*, auto& value) { value = std::remove_reference_t<decltype(value)>{}; });
}

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGamebaseTypes();
    RegisterLevelplayTypes();
    RegisterScreensTypes();
    RegisterPlayerTypes();
    RegisterEconomyTypes();
    RegisterDemoTypes();
    Engine::OnFreshGame(ResetGameStatics);
}

}  // namespace pg
