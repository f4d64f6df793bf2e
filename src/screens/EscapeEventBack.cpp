#include "screens/EscapeEventBack.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "screens/EscapeEvent.h"

namespace pg {

void EscapeEventBack::OnEnable() {
    if (mapView) mapView->SetActive(false);
}

void EscapeEventBack::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) OnClick();
}

void EscapeEventBack::OnClick() {
    Time::SetTimeScale(1);
    if (leaveTheApplication) {
        if (Panel) Panel->SetActive(false);
        if (mapView) mapView->SetActive(true);
    }
    EscapeEvent::StartLoad(*this, sceneName, async);
}

}  // namespace pg
