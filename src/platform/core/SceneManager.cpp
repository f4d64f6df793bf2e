/*
 * Holds at most one requested scene by name and switches to it when ApplyPending runs. Requests
 * check the build list and overwrite pending_, so the last accepted one wins. Background requests
 * also queue an operation, through which the caller can hold the switch back and see it finish.
 * LoadNow does the switch itself, building the new scene before ReplaceScene gets it.
 */
#include "platform/core/SceneManager.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pg {

int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < buildScenes.size(); ++i)
        if (buildScenes[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::RequestLoad(const std::string& name) {
    // An unknown name leaves an earlier pending request in place.
    if (BuildIndexOf(name) < 0) {
        DeviceLog().error("scene '{}' is not in the build list", EscapeForLog(name));
        return;
    }
    pending_ = name;
}

void SceneManager::RequestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes.size())) {
        DeviceLog().error("no scene with build index {}", buildIndex);
        return;
    }
    pending_ = buildScenes[static_cast<size_t>(buildIndex)];
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    RequestLoad(name);
    if (pending_ == name) {
        op->progress = 0.9f;
        pendingOps_.push_back(op);
    }
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoadAsync(int buildIndex) {
    // A bad index loads nothing, and its operation must not ride on a load
    // someone else asked for.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes.size())) {
        RequestLoad(buildIndex);  // logs it
        return std::make_shared<AsyncOperation>();
    }
    return RequestLoadAsync(buildScenes[static_cast<size_t>(buildIndex)]);
}

void SceneManager::LoadNow(const std::string& name) {
    // Cleared before the build, so a scene that throws is not tried again.
    pending_.clear();
    const std::vector<GameObject*> roots =
        builder ? builder(engine_, name) : std::vector<GameObject*>{};
    // Reached only if the build did not throw, so a failed load keeps the old name and index.
    active_.name = name;
    active_.buildIndex = BuildIndexOf(name);
    engine_.ReplaceScene(roots);
}

// Call it only with a load pending: an empty pending_ is not checked for and would be built as a
// scene name.
void SceneManager::ApplyPending() {
    // A background load whose activation is held stays pending.
    for (const auto& op : pendingOps_)
        if (!op->allowSceneActivation) return;
    // A copy, because LoadNow clears pending_ before it reads its argument.
    const std::string name = pending_;
    // Taken out first, so operations queued while the scene is built wait for the next load.
    auto ops = std::move(pendingOps_);
    pendingOps_.clear();
    try {
        LoadNow(name);
    } catch (const std::exception& e) {
        refused_ = e.what();
        DeviceLog().error("scene '{}' not loaded, staying in '{}': {}", EscapeForLog(name),
                          EscapeForLog(active_.name), EscapeForLog(refused_));
        return;
    }
    for (const auto& op : ops) {
        op->progress = 1;
        op->isDone = true;
    }
}

void SceneManager::LoadScene(const std::string& name) {
    Engine::Current().scenes.RequestLoad(name);
}
void SceneManager::LoadScene(int buildIndex) {
    Engine::Current().scenes.RequestLoad(buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Current().scenes.RequestLoadAsync(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Engine::Current().scenes.RequestLoadAsync(buildIndex);
}
const Scene& SceneManager::GetActiveScene() {
    return Engine::Current().scenes.Active();
}

}  // namespace pg
