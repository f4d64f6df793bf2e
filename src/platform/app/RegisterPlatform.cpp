#include "platform/app/RegisterPlatform.h"

#include <mutex>

namespace pg {

void RegisterPhysicsTypes();
void RegisterInputTypes();
void RegisterRenderTypes();
void RegisterUiTypes();
void RegisterAnimTypes();
void RegisterAudioTypes();
void RegisterDataTypes();

void RegisterPlatformTypes() {
    // Once for the process, whichever thread asks first; the others wait.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterPhysicsTypes();
        RegisterInputTypes();
        RegisterRenderTypes();
        RegisterUiTypes();
        RegisterAnimTypes();
        RegisterAudioTypes();
        RegisterDataTypes();
    });
}

}  // namespace pg
