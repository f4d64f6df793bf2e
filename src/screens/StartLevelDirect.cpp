/*
 * Gives the scene tracker its mode, then loads the scene, with or without a tracker.
 */
#include "screens/StartLevelDirect.h"

#include "levelplay/TrackingSceneController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace pg {

void StartLevelDirect::Start() {
    // Set before the load, so the opened scene can read it.
    if (TrackingSceneController::THIS())
        TrackingSceneController::THIS()->gameState = gameState;
    else
        DeviceLog().warn("StartLevelDirect: no scene tracker; {} opens without its mode",
                         EscapeForLog(scene));
    SceneManager::LoadScene(scene);
}

}  // namespace pg
