#pragma once
// The before-play panel's entry animation: Show fires the "Running" trigger,
// Hide clears the "Running" bool. Each opening of the panel shows it.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace pg {

class BeforePlayAnimation1 : public Behaviour {
  public:
    Ref<Animator> BeforeStartAnimator;  // the animator on this object when left empty

    void Fields(FieldVisitor& v) override { v("BeforeStartAnimator", BeforeStartAnimator); }
    void Methods(MethodTable& m) override {
        m.Add("Show", &BeforePlayAnimation1::Show);
        m.Add("Hide", &BeforePlayAnimation1::Hide);
    }
    void OnEnable() override { Show(); }
    void Start() override;
    void Show();
    void Hide();
};

}  // namespace pg
