#pragma once
// The home screen's buttons: the adventure (to the level map), endless mode,
// the settings popup and quitting.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "screens/HomeAnimation.h"

namespace pg {

class Main : public Behaviour {
  public:
    Ref<GameObject> panel_Setting1;  // the settings popup's objects
    Ref<GameObject> panel_Setting2;
    Ref<HomeAnimation> homeAnimation;  // slides the popup; none: it just appears
    // The popup's back key, on while it is open: its objects stay on when
    // it closes, so it is switched with the popup's opening and closing.
    Ref<Behaviour> settingBackKey;

    void Fields(FieldVisitor& v) override {
        v("panel_Setting1", panel_Setting1);
        v("panel_Setting2", panel_Setting2);
        v("homeAnimation", homeAnimation);
        v("settingBackKey", settingBackKey);
    }
    void Methods(MethodTable& m) override {
        m.Add("OnClick_Start", &Main::OnClick_Start);
        m.Add("OnClick_StartEndless", &Main::OnClick_StartEndless);
        m.Add("OnClick_Setting", &Main::OnClick_Setting);
        m.Add("OnClick_CloseSetting", &Main::OnClick_CloseSetting);
        m.Add("OnClick_Exit", &Main::OnClick_Exit);
        m.Add("OnClick_LeaderBoard", &Main::OnClick_LeaderBoard);
        m.Add("OnClick_FreeCoins", &Main::OnClick_FreeCoins);
    }

    void OnClick_Start();
    // Endless mode after an advert. A build without its scene keeps the
    // player at home: the refused load is logged, no advert is shown and
    // the mode is left alone.
    void OnClick_StartEndless();
    void OnClick_Setting();
    // The popup slides away; its objects stay on.
    void OnClick_CloseSetting();
    void OnClick_Exit();
    void OnClick_LeaderBoard();
    void OnClick_FreeCoins();
};

}  // namespace pg
