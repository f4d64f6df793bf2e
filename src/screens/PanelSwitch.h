#pragma once
// A button's way to open or close a panel of its screen with the click
// sound (the home screen's shop button opens the coin store).
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class PanelSwitch : public Behaviour {
  public:
    Ref<GameObject> panel;

    void Fields(FieldVisitor& v) override { v("panel", panel); }
    void Methods(MethodTable& m) override {
        m.Add("Open", &PanelSwitch::Open);
        m.Add("Close", &PanelSwitch::Close);
    }
    void Open();
    void Close();
};

}  // namespace pg
