#include "platform/core/TypeRegistry.h"
#include "screens/FXSound.h"
#include "screens/Music.h"
#include "screens/Settings.h"
#include "screens/StartLevelDirect.h"

namespace pg {

// The screens' behaviour types the data loader can create.
void RegisterScreensTypes() {
    Types::Register<Music>("Music");
    Types::Register<FXSound>("FXSound");
    Types::Register<Settings>("Settings");
    Types::Register<StartLevelDirect>("StartLevelDirect");
}

}  // namespace pg
