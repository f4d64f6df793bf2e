/*
 * Finds the formation by name on each call, keeping no pointer, and ignores a null house or one
 * without an Animator.
 */
#include "levelplay/Formation.h"

#include "gamebase/SceneNames.h"
#include "platform/anim/Animator.h"

namespace pg::Formation {

GameObject* House() {
    return GameObject::Find(SceneNames::ChickenHouse);
}

void SetMove(GameObject* house, bool on) {
    if (Animator* animator = house ? house->GetComponent<Animator>() : nullptr)
        animator->SetSwitch("move", on);
}

}  // namespace pg::Formation
