#include "RegisterGame.h"

#include "demo/DemoBehaviours.h"

namespace pg {

void RegisterLevelplayTypes();
void RegisterScreensTypes();

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLevelplayTypes();
    RegisterScreensTypes();
    RegisterDemoTypes();
}

}  // namespace pg
