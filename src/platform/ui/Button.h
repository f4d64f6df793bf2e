#pragma once
// A clickable element: a press and a release over the same button. The
// pressed look darkens the target graphic and shrinks the button a little;
// clicks make no sound of their own.
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"

namespace pg {

class Graphic;

class Button : public Behaviour {
  public:
    bool interactable = true;
    std::vector<MethodCall> onClick;
    Ref<Graphic> targetGraphic;  // null: the graphic on this object
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 1};
    float pressedScale = 0.95f;

    void Fields(FieldVisitor& v) override {
        v("interactable", interactable);
        v("onClick", onClick);
        v("targetGraphic", targetGraphic);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
        v("pressedScale", pressedScale);
    }
    void Methods(MethodTable& m) override { m.Add("Click", &Button::Click); }
    void OnDisable() override { SetPressedLook(false); }

    // Code listeners run after the data calls. A copy of the button has none.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() { listeners.value.clear(); }
    // What a click does: the data calls, then the listeners.
    void Click();

    Graphic* Target() const;
    bool IsPressedLook() const { return pressedLook.value; }
    // Set by the UI while the pointer holds the button and is over it.
    void SetPressedLook(bool pressed);

    ResetOnCopy<std::vector<std::function<void()>>> listeners;
    ResetOnCopy<bool> pressedLook;
};

}  // namespace pg
