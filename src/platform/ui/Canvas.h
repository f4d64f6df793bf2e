#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/Drawables.h"

namespace pg {

// The root of a screen-space UI tree. Canvases draw over the world in
// sortingOrder (higher on top); a canvas inside another is part of it.
class Canvas : public Behaviour {
  public:
    int sortingOrder = 0;

    void Fields(FieldVisitor& v) override { v("sortingOrder", sortingOrder); }
    void OnEnable() override;
    void OnDisable() override;

    Unshared<DrawRegistration> registration;
};

// Fades and locks a UI subtree: alpha multiplies the colours below it;
// without interactable its buttons do not click; without blocksRaycasts the
// pointer passes through it.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Fields(FieldVisitor& v) override {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
    }
};

}  // namespace pg
