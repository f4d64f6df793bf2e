#include "gamebase/FXSound.h"
#include "gamebase/Music.h"
#include "gamebase/Notice.h"
#include "platform/core/TypeRegistry.h"

namespace pg {

// The shared pieces' behaviour types the data loader can create.
void RegisterGamebaseTypes() {
    Types::Register<Music>("Music");
    Types::Register<FXSound>("FXSound");
    Types::Register<Notice>("Notice");
}

}  // namespace pg
