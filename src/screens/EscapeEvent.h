#pragma once
// The back key on a screen: it shows a dialog (the home screen's quit
// dialog) and/or loads a named scene in the background. Each active one
// answers the key on the frame it goes down; a button may call OnClick too.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace pg {

class EscapeEvent : public Behaviour {
  public:
    std::string sceneName;  // empty: no scene to load
    Ref<GameObject> dialog_load;
    bool leaveTheApplication = false;  // the key shows dialog_load
    std::shared_ptr<AsyncOperation> async;

    void Fields(FieldVisitor& v) override {
        v("sceneName", sceneName);
        v("dialog_load", dialog_load);
        v("leaveTheApplication", leaveTheApplication);
    }
    void Methods(MethodTable& m) override { m.Add("OnClick", &EscapeEvent::OnClick); }

    void Update() override;
    void OnClick();

    // Starts the background load of `name` into `async` unless one is
    // already under way (this one or any other): a second press while it
    // runs starts no second load.
    // Shared with EscapeEventBack.
    static void StartLoad(Behaviour& owner, const std::string& name,
                          std::shared_ptr<AsyncOperation>& async);
};

}  // namespace pg
