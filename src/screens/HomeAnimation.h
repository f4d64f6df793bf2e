#pragma once
// Slides the home screen's settings popup in and out. The controller's
// "Running" is a switch: on shows the popup, off hides it again. Declared
// as a bool it can do both; declared as a trigger it can only show.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace pg {

class HomeAnimation : public Behaviour {
  public:
    Ref<Animator> HomeAnimator;  // the animator on this object when left empty

    void Fields(FieldVisitor& v) override { v("HomeAnimator", HomeAnimator); }
    void Methods(MethodTable& m) override {
        m.Add("Show", &HomeAnimation::Show);
        m.Add("Hide", &HomeAnimation::Hide);
    }
    void Start() override;
    void Show();
    void Hide();
};

}  // namespace pg
