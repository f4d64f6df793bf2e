#pragma once
// The back key of a panel opened over the level map: it closes the panel and
// gives the map back, or loads a named scene. While the panel is up the map
// view it names (the map's own back key) is off, so one press answers once;
// a popup that came into play after it answers first (BackKeyOrder).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/CopyRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace pg {

class EscapeEventBack : public Behaviour {
  public:
    std::string sceneName;  // empty: no load
    Ref<GameObject> mapView;
    Ref<GameObject> Panel;
    bool leaveTheApplication = false;  // the key closes Panel and shows mapView
    ResetOnCopy<std::shared_ptr<AsyncOperation>> async;
    // The frame this was switched on: the press that switched it on (closing
    // the panel over it) is not answered a second time.
    ResetOnCopy<uint64_t> enabledFrame;

    void Fields(FieldVisitor& v) override {
        v("sceneName", sceneName);
        v("mapView", mapView);
        v("Panel", Panel);
        v("leaveTheApplication", leaveTheApplication);
    }
    void Methods(MethodTable& m) override { m.Add("OnClick", &EscapeEventBack::OnClick); }
    void OnEnable() override;
    // However the panel goes (its own close button, this key), the map's view
    // comes back with it.
    void OnDisable() override;
    void Update() override;
    void OnClick();

  private:
    Routine LoadSceneAsync();
};

}  // namespace pg
