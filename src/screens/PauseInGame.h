#pragma once
// The pause panel's buttons: resume the level, go home (the map from an
// adventure level, the home screen from endless), or open the page of the
// maker's other games without leaving the game.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace pg {

class PauseInGame : public Behaviour {
  public:
    Ref<Button> btn_Resume;
    Ref<Button> btn_Home;
    Ref<Button> btn_Quit;
    Ref<GameObject> panel_Pause;

    void Fields(FieldVisitor& v) override {
        v("btn_Resume", btn_Resume);
        v("btn_Home", btn_Home);
        v("btn_Quit", btn_Quit);
        v("panel_Pause", panel_Pause);
    }
    void Methods(MethodTable& m) override {
        m.Add("OnClick_Resume", &PauseInGame::OnClick_Resume);
        m.Add("OnClick_Home", &PauseInGame::OnClick_Home);
        m.Add("OnClick_Quit", &PauseInGame::OnClick_Quit);
    }

    void Start() override;

    void OnClick_Resume();
    void OnClick_Home();
    void OnClick_Quit();
};

}  // namespace pg
