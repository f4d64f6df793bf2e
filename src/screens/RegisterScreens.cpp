#include "platform/core/TypeRegistry.h"
#include "screens/Defeat.h"
#include "screens/EndlessCoinEarn.h"
#include "screens/FXSound.h"
#include "screens/Music.h"
#include "screens/PauseInGame.h"
#include "screens/PlayScenes.h"
#include "screens/Settings.h"
#include "screens/StartLevelDirect.h"
#include "screens/Victory.h"

namespace pg {

// The screens' behaviour types the data loader can create.
void RegisterScreensTypes() {
    Types::Register<Music>("Music");
    Types::Register<FXSound>("FXSound");
    Types::Register<Settings>("Settings");
    Types::Register<StartLevelDirect>("StartLevelDirect");
    Types::Register<PlayScenes>("PlayScenes");
    Types::Register<PauseInGame>("PauseInGame");
    Types::Register<Victory>("Victory");
    Types::Register<Defeat>("Defeat");
    Types::Register<EndlessCoinEarn>("EndlessCoinEarn");
}

}  // namespace pg
