#pragma once
// The scene load the back-key behaviours start: in the background, keeping
// the time scale at 1 until the engine switches scenes. One load at a time:
// a press while a load is on its way starts nothing, and a load the engine
// refuses (a scene not built) ends the wait, so the key works again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CopyRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace pg {

// Which back-key behaviour answers a press: of those in play, the one that
// came into play last, so the topmost popup closes first and one press
// closes one thing. The choice is made once a frame, when the first of them
// asks, so one that goes or comes during the frame changes nothing until
// the next press; one that came into play this very frame is passed over
// (the press that opened it does not close it).
struct BackKeyListeners {
    struct Entry {
        Ref<Behaviour> behaviour;
        uint64_t joinedFrame = 0;
    };
    std::vector<Entry> listening;  // in the order they came into play
    bool chosen = false;
    uint64_t chosenFrame = 0;
    Ref<Behaviour> answering;
};

class BackKeyOrder {
  public:
    // From OnEnable and OnDisable of each back-key behaviour.
    static void Join(Behaviour* b);
    static void Leave(Behaviour* b);
    // True when the back key went down this frame and `b` answers it.
    static bool Answers(const Behaviour* b);

    // Stored by the running engine, so a new game starts with no listener.
    struct State : EngineService {
        BackKeyListeners listeners;
    };
    static BackKeyListeners& state() { return Engine::Current().Get<State>().listeners; }
};

// True while `async` is a load still under way.
bool LoadUnderWay(const std::shared_ptr<AsyncOperation>& async);
// What LoadSceneAsync runs for its behaviour; `async` keeps the operation.
Routine LoadSceneInBackground(std::string sceneName, std::shared_ptr<AsyncOperation>& async);

}  // namespace pg
