#pragma once
// Starts the pop-up's light burst through an animator's "Running" state.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace pg {

class RewardBurstAnimation : public Behaviour {
  public:
    Ref<Animator> BurstAnimator;  // its own object's when left empty

    void Fields(FieldVisitor& v) override { v("BurstAnimator", BurstAnimator); }
    void Methods(MethodTable& m) override {
        m.Add("ShowStartAnimation", &RewardBurstAnimation::ShowStartAnimation);
        m.Add("HideStartAnimation", &RewardBurstAnimation::HideStartAnimation);
    }

    void Start() override {
        if (!BurstAnimator) BurstAnimator = GetComponent<Animator>();
    }

    void ShowStartAnimation() {
        if (Animator* a = BurstAnimator.Get()) {
            a->Rebind();
            a->SetTrigger("Running");
        }
    }
    void HideStartAnimation() {
        if (Animator* a = BurstAnimator.Get()) {
            a->Rebind();
            a->SetBool("Running", false);
        }
    }
};

}  // namespace pg
