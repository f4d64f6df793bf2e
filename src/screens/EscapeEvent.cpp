/*
 * Stays in the back-key order while enabled; Update turns a press it wins into OnClick, except in
 * the frame it was enabled.
 */
#include "screens/EscapeEvent.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "screens/BackKeyLoad.h"

namespace pg {

void EscapeEvent::OnEnable() {
    enabledFrame.value = Time::frameCount();
    BackKeyOrder::Join(this);
}

void EscapeEvent::OnDisable() {
    BackKeyOrder::Leave(this);
}

void EscapeEvent::Update() {
    if (enabledFrame.value != Time::frameCount() && BackKeyOrder::Answers(this)) OnClick();
}

void EscapeEvent::OnClick() {
    if (leaveTheApplication && dialog_load) dialog_load->SetActive(true);
    // A load under way blocks only a second load; the dialog above still shows.
    if (!sceneName.empty() && !LoadUnderWay(async.value)) StartCoroutine(LoadSceneAsync());
}

Routine EscapeEvent::LoadSceneAsync() {
    return LoadSceneInBackground(sceneName, async.value);
}

}  // namespace pg
