#include "player/StopHitBullet.h"

namespace pg {

void StopHitBullet::Start() {
    ani = GetComponent<Animator>();
}

void StopHitBullet::stop_animation() {
    Animator* a = ani.Get();
    if (!a) return;
    // A trigger is used up by its transition; clearing it here only drops
    // one that is still pending.
    if (HitIsTrigger(*a)) {
        a->ResetTrigger("Hit");
    } else {
        a->SetBool("Hit", false);
    }
}

bool StopHitBullet::HitIsTrigger(const Animator& a) {
    const AnimatorController* c = a.Controller();
    const int i = c ? c->FindParameter("Hit") : -1;
    return i >= 0 && c->parameters[static_cast<size_t>(i)].trigger;
}

}  // namespace pg
