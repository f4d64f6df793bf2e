/*
 * Holds the map view off and stays in the back-key order while enabled; a press it wins closes the
 * panel, starts a load, or both.
 */
#include "screens/EscapeEventBack.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "screens/BackKeyLoad.h"

namespace pg {

void EscapeEventBack::OnEnable() {
    enabledFrame.value = Time::frameCount();
    BackKeyOrder::Join(this);
    if (mapView) mapView->SetActive(false);
}

void EscapeEventBack::OnDisable() {
    BackKeyOrder::Leave(this);
    // When a scene is torn down the map view may go first, so it is tested before it is switched
    // on.
    if (mapView && !mapView->IsDestroyed()) mapView->SetActive(true);
}

void EscapeEventBack::Update() {
    if (enabledFrame.value != Time::frameCount() && BackKeyOrder::Answers(this)) OnClick();
}

void EscapeEventBack::OnClick() {
    Time::SetTimeScale(1);
    if (leaveTheApplication) {
        if (Panel) Panel->SetActive(false);
        if (mapView) mapView->SetActive(true);
    }
    if (!sceneName.empty() && !LoadUnderWay(async.value)) StartCoroutine(LoadSceneAsync());
}

Routine EscapeEventBack::LoadSceneAsync() {
    return LoadSceneInBackground(sceneName, async.value);
}

}  // namespace pg
