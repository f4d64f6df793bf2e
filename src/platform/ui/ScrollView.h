#pragma once
// Vertical scrolling of a content rect inside this element's rect. The
// content is a child of the view (or of a viewport child the size of the
// view); verticalNormalizedPosition 1 shows its top, 0 its bottom. Dragging
// moves it with the finger, clamped at the ends; after release it glides on
// when inertia is on. The view clips what is drawn below it.
#include "platform/core/Behaviour.h"
#include "platform/render/Drawables.h"

namespace pg {

class RectTransform;

class ScrollView : public Behaviour {
  public:
    Ref<RectTransform> content;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after a second
    float verticalNormalizedPosition = 1;

    void Fields(FieldVisitor& v) override {
        v("content", content);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("verticalNormalizedPosition", verticalNormalizedPosition);
    }
    void OnEnable() override;
    void OnDisable() override;

    // How far the content can move, in its parent's units; 0 when it fits.
    float ScrollRange() const;
    // Moves the content to match verticalNormalizedPosition.
    void ApplyToContent();

    // Pointer handling, driven by the UI system with real seconds.
    void BeginDrag();
    void Drag(float deltaY, float dt);  // pointer movement up, canvas units
    // A mouse wheel turned over the view: up shows what is above, as a
    // finger dragged down would; any glide stops.
    void Wheel(float notches);
    static constexpr float kWheelStep = 120;  // canvas units a notch
    void EndDrag();
    void Tick(float dt);
    bool Dragging() const { return motion.value.dragging; }
    float Velocity() const { return motion.value.velocity; }

    struct Motion {
        float velocity = 0;  // content speed up, canvas units per second
        bool dragging = false;
    };
    ResetOnCopy<Motion> motion;
    Unshared<DrawRegistration> registration;
};

}  // namespace pg
