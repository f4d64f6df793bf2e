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

    void Start() override { TakeOwnAnimator(); }

    void ShowStartAnimation() {
        // Called on the frame its object comes on, before Start has run.
        TakeOwnAnimator();
        if (Animator* a = BurstAnimator.Get()) {
            a->Rebind();
            a->SetTrigger("Running");
        }
    }
    void HideStartAnimation() {
        TakeOwnAnimator();
        if (Animator* a = BurstAnimator.Get()) {
            a->Rebind();
            a->SetBool("Running", false);
        }
    }

  private:
    void TakeOwnAnimator() {
        if (!BurstAnimator) BurstAnimator = GetComponent<Animator>();
    }
};

}  // namespace pg
