#pragma once
// A screen's back key: shows a dialog, loads a named scene, or both, as the
// scene data sets it. Placed on the object a screen switches off when
// something over it answers the key; and a popup that came into play after
// it answers first (BackKeyOrder).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/CopyRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace pg {

class EscapeEvent : public Behaviour {
  public:
    std::string sceneName;  // empty: no load
    Ref<GameObject> dialog_load;
    bool leaveTheApplication = false;  // the key shows dialog_load
    ResetOnCopy<std::shared_ptr<AsyncOperation>> async;
    // The frame this was switched on: the press that switched it on (closing
    // the panel over it) is not answered a second time.
    ResetOnCopy<uint64_t> enabledFrame;

    void Fields(FieldVisitor& v) override {
        v("sceneName", sceneName);
        v("dialog_load", dialog_load);
        v("leaveTheApplication", leaveTheApplication);
    }
    void Methods(MethodTable& m) override { m.Add("OnClick", &EscapeEvent::OnClick); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnClick();

  private:
    Routine LoadSceneAsync();
};

}  // namespace pg
