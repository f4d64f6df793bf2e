#pragma once
// The scene load the back-key behaviours start: in the background, keeping
// the time scale at 1 until the engine switches scenes. One load at a time:
// a press while a load is on its way starts nothing, and a load the engine
// refuses (a scene not built) ends the wait, so the key works again.
#include <memory>
#include <string>

#include "platform/core/CopyRules.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace pg {

// True while `async` is a load still under way.
bool LoadUnderWay(const std::shared_ptr<AsyncOperation>& async);
// What LoadSceneAsync runs for its behaviour; `async` keeps the operation.
Routine LoadSceneInBackground(std::string sceneName, std::shared_ptr<AsyncOperation>& async);

}  // namespace pg
