#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace pg {

void Button::AddListener(std::function<void()> listener) {
    if (listener) listeners.value.push_back(std::move(listener));
}

void Button::Click() {
    const Ref<Button> self(this);
    // Handlers may add listeners or take the button out of play; go by index
    // and stop once it is gone.
    for (size_t i = 0; i < onClick.size() && self; ++i) onClick[i].Invoke();
    for (size_t i = 0; self && i < listeners.value.size(); ++i) {
        auto call = listeners.value[i];
        call();
    }
}

void Button::SetPressedLook(bool pressed) {
    pressedLook.value = pressed;
    if (auto* rt = GetComponent<RectTransform>())
        rt->extraScale.value = pressed ? pressedScale : 1.0f;
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

}  // namespace pg
