/*
 * Picks the one listener that answers an Escape press, the latest to join that is still active,
 * and runs scene loads in the background while reporting whether one is under way.
 */
#include "screens/BackKeyLoad.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace pg {

void BackKeyOrder::Join(Behaviour* b) {
    // Leaving first prevents duplicates and makes a repeated join the newest.
    Leave(b);
    state().listening.push_back({Ref<Behaviour>(b), Time::frameCount()});
}

void BackKeyOrder::Leave(Behaviour* b) {
    std::erase_if(state().listening, [b](const BackKeyListeners::Entry& e) {
        return !e.behaviour || e.behaviour.Get() == b;
    });
}

bool BackKeyOrder::Answers(const Behaviour* b) {
    if (!Input::GetKeyDown(KeyCode::Escape)) return false;
    const uint64_t frame = Time::frameCount();
    // Settled by the frame's first caller and kept, so a listener that closes while answering does
    // not pass the same press to the one beneath.
    if (!state().chosen || state().chosenFrame != frame) {
        state().chosen = true;
        state().chosenFrame = frame;
        state().answering = Ref<Behaviour>();
        for (auto it = state().listening.rbegin(); it != state().listening.rend(); ++it) {
            Behaviour* candidate = it->behaviour.Get();
            // A panel opened by this very press must not answer it too.
            if (!candidate || !candidate->isActiveAndEnabled() || it->joinedFrame == frame)
                continue;
            state().answering = Ref<Behaviour>(candidate);
            break;
        }
    }
    return state().answering.Get() == b;
}

bool LoadUnderWay(const std::shared_ptr<AsyncOperation>& async) {
    return (async && !async->isDone) || Engine::Current().scenes.HasPendingLoad();
}

// The caller's pointer is held by reference across the waits, so it must outlive this routine.
Routine LoadSceneInBackground(std::string sceneName, std::shared_ptr<AsyncOperation>& async) {
    if (sceneName.empty()) co_return;
    async = SceneManager::LoadSceneAsync(sceneName);
    while (!async->isDone) {
        // Nothing pending and not done: the engine refused the load.
        if (!Engine::Current().scenes.HasPendingLoad()) {
            async.reset();
            co_return;
        }
        co_await NextFrame{};
        Time::SetTimeScale(1);
    }
}

}  // namespace pg
