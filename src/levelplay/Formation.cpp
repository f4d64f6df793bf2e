#include "levelplay/Formation.h"

#include "platform/anim/Animator.h"

namespace pg::Formation {

GameObject* House() {
    return GameObject::Find("ChickenHouse");
}

void SetMove(GameObject* house, bool on) {
    Animator* animator = house ? house->GetComponent<Animator>() : nullptr;
    if (!animator) return;
    const AnimatorController* c = animator->Controller();
    const int p = c ? c->FindParameter("move") : -1;
    if (p >= 0 && c->parameters[static_cast<size_t>(p)].trigger) {
        if (on) {
            animator->SetTrigger("move");
        } else {
            animator->ResetTrigger("move");
        }
        return;
    }
    animator->SetBool("move", on);
}

}  // namespace pg::Formation
