/*
 * Polls a background scene load once a frame, with the caller's shared pointer serving as its busy
 * flag.
 */
#include "screens/BackKeyLoad.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace pg {

bool LoadUnderWay(const std::shared_ptr<AsyncOperation>& async) {
    return (async && !async->isDone) || Engine::Current().scenes.HasPendingLoad();
}

// The name is taken by value so the suspended coroutine owns it; `async` is a reference and must
// outlive the routine.
Routine LoadSceneInBackground(std::string sceneName, std::shared_ptr<AsyncOperation>& async) {
    if (sceneName.empty()) co_return;
    async = SceneManager::LoadSceneAsync(sceneName);
    while (!async->isDone) {
        // Nothing pending and not done: the engine refused the load.
        if (!Engine::Current().scenes.HasPendingLoad()) {
            // Left set, the unfinished operation would keep LoadUnderWay true and block later
            // presses.
            async.reset();
            co_return;
        }
        co_await NextFrame{};
        Time::SetTimeScale(1);
    }
}

}  // namespace pg
