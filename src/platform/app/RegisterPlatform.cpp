/*
 * Calls the modules' registration functions on the first call and returns at once on later ones.
 */
#include "platform/app/RegisterPlatform.h"

namespace pg {

void RegisterPhysicsTypes();
void RegisterInputTypes();
void RegisterRenderTypes();
void RegisterUiTypes();
void RegisterAnimTypes();
void RegisterAudioTypes();
void RegisterDataTypes();

void RegisterPlatformTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls, so a nested call would return at once too.
    done = true;
    RegisterPhysicsTypes();
    RegisterInputTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterDataTypes();
}

}  // namespace pg
