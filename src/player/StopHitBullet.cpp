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
    a->SetSwitch("Hit", false);
}

}  // namespace pg
