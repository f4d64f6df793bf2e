/*
 * Waits one second in a coroutine, then turns the saved build index into one that can be opened
 * and loads it, with a warning when the two differ.
 */
#include "screens/Loading.h"

#include "gamebase/SaveKeys.h"
#include "gamebase/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace pg {

int Loading::Destination(int wanted, int ownIndex) {
    const SceneManager& scenes = Engine::Current().scenes;
    const int count = static_cast<int>(scenes.buildScenes.size());
    // With 5 scenes built and own index 1, a saved 3 is kept, while 5, -1 and 1 fall through to
    // the map.
    if (wanted >= 0 && wanted < count && wanted != ownIndex) return wanted;
    const int map = scenes.BuildIndexOf(SceneNames::Map_Level);
    return map != ownIndex ? map : -1;
}

void Loading::Start() {
    StartCoroutine(LoadSaved());
}

Routine Loading::LoadSaved() {
    co_await WaitForSeconds{1};
    const int wanted = Saved::GetInt(SaveKeys::ScenesIDLoad);
    const int to = Destination(wanted, SceneManager::GetActiveScene().buildIndex);
    if (to != wanted)
        DeviceLog().warn("Loading: build index {} cannot be opened from here", wanted);
    if (to >= 0) SceneManager::LoadScene(to);
}

}  // namespace pg
