/*
 * Holds one instance per engine in PlayState's tracking handle, claimed by the first Awake and
 * released when that instance is destroyed.
 */
#include "levelplay/TrackingSceneController.h"

#include "levelplay/PlayState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pg {

Ref<TrackingSceneController>& TrackingSceneController::THIS() {
    return Engine::Current().Get<PlayState>().tracking;
}

void TrackingSceneController::Awake() {
    if (!THIS()) {
        THIS() = this;
        Engine::Current().DontDestroyOnLoad(gameObject());
    } else if (THIS().Get() != this) {
        Engine::Current().Destroy(gameObject());
    }
    gameState = GameState::HomeScene;
}

void TrackingSceneController::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not clear the handle to the instance that
    // stays.
    if (THIS().Get() == this) THIS().Reset();
}

}  // namespace pg
