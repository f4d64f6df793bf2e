#include "RegisterGame.h"

#include "demo/DemoBehaviours.h"

namespace pg {

void RegisterLevelplayTypes();
void RegisterScreensTypes();
void RegisterPlayerTypes();

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLevelplayTypes();
    RegisterScreensTypes();
    RegisterPlayerTypes();
    RegisterDemoTypes();
}

}  // namespace pg
