#include "screens/EscapeEventCall.h"

#include "platform/core/Time.h"
#include "screens/BackKeyLoad.h"

namespace pg {

void EscapeEventCall::OnEnable() {
    enabledFrame.value = Time::frameCount();
    BackKeyOrder::Join(this);
}

void EscapeEventCall::OnDisable() {
    BackKeyOrder::Leave(this);
}

void EscapeEventCall::Update() {
    if (enabledFrame.value != Time::frameCount() && BackKeyOrder::Answers(this)) OnClick();
}

void EscapeEventCall::OnClick() {
    // By index: a call may take this popup out of play.
    const Ref<EscapeEventCall> self(this);
    for (size_t i = 0; self && i < onBack.size(); ++i) onBack[i].Invoke();
}

}  // namespace pg
