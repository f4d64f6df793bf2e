#include "screens/EscapeEvent.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "screens/ScreenFlow.h"

namespace pg {

namespace {

// Waits for the load, holding the time scale at 1 meanwhile; the engine
// switches scenes when the load completes. A refused load ends the wait too.
Routine LoadSceneAsync(std::shared_ptr<AsyncOperation> op) {
    while (op && !op->isDone && ScreenFlow::LoadPending()) {
        co_await NextFrame{};
        Time::SetTimeScale(1);
    }
}

}  // namespace

void EscapeEvent::StartLoad(Behaviour& owner, const std::string& name,
                            std::shared_ptr<AsyncOperation>& async) {
    if (name.empty()) return;
    if (ScreenFlow::LoadPending()) return;
    async = SceneManager::LoadSceneAsync(name);
    owner.StartCoroutine(LoadSceneAsync(async));
}

void EscapeEvent::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) OnClick();
}

void EscapeEvent::OnClick() {
    if (leaveTheApplication && dialog_load) dialog_load->SetActive(true);
    StartLoad(*this, sceneName, async);
}

}  // namespace pg
