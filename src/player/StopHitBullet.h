#pragma once
// On a chicken's animated body: its hit animation calls stop_animation() at
// its end (an animation event) to clear "Hit", so the flash ends and does
// not run again until the next bullet.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class StopHitBullet : public Behaviour {
  public:
    Ref<Animator> ani;  // the animator of this object, found when it starts

    void Fields(FieldVisitor& v) override { v("ani", ani); }
    void Methods(MethodTable& m) override {
        m.Add("stop_animation", &StopHitBullet::stop_animation);
    }
    void Start() override;

    void stop_animation();
};

}  // namespace pg
