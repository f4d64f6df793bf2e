#pragma once
// The home screen's quit dialog: Yes quits, No closes the dialog and brings
// the main group back. Opening it from a button puts it in the main
// group's place; the back key shows it over the screen as it is.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace pg {

class Exit : public Behaviour {
  public:
    Ref<Button> btn_Yes;
    Ref<Button> btn_No;
    Ref<GameObject> panel_Exit;  // the dialog
    Ref<GameObject> panel_Main;  // the home screen's main group

    void Fields(FieldVisitor& v) override {
        v("btn_Yes", btn_Yes);
        v("btn_No", btn_No);
        v("panel_Exit", panel_Exit);
        v("panel_Main", panel_Main);
    }
    void Methods(MethodTable& m) override {
        m.Add("OnClick_Open", &Exit::OnClick_Open);
        m.Add("OnClick_Yes", &Exit::OnClick_Yes);
        m.Add("OnClick_No", &Exit::OnClick_No);
    }
    void Start() override;

    void OnClick_Open();
    void OnClick_Yes();
    void OnClick_No();
};

}  // namespace pg
