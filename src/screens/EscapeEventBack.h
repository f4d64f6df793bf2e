#pragma once
// The back key of a panel opened over the level map (the before-play
// panel): it closes the panel and shows the map again, and/or loads a named
// scene in the background. While it is up the map's view is hidden.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace pg {

class EscapeEventBack : public Behaviour {
  public:
    std::string sceneName;  // empty: no scene to load
    Ref<GameObject> mapView;
    Ref<GameObject> Panel;
    bool leaveTheApplication = false;  // the key closes Panel and shows mapView
    std::shared_ptr<AsyncOperation> async;

    void Fields(FieldVisitor& v) override {
        v("sceneName", sceneName);
        v("mapView", mapView);
        v("Panel", Panel);
        v("leaveTheApplication", leaveTheApplication);
    }
    void Methods(MethodTable& m) override { m.Add("OnClick", &EscapeEventBack::OnClick); }

    void OnEnable() override;
    void Update() override;
    void OnClick();
};

}  // namespace pg
