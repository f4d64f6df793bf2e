#include "levelplay/GameManagerBehavior.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/core/TypeRegistry.h"

namespace pg {

// The level-play behaviour types the data loader can create.
void RegisterLevelplayTypes() {
    Types::Register<TrackingSceneController>("TrackingSceneController");
    Types::Register<GameManagerBehavior>("GameManagerBehavior");
}

}  // namespace pg
