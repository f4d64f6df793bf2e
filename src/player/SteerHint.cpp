/*
 * Swings a ghost and a hand over the ship until the pointer first captures it. Each frame checks
 * for that capture, then whether the ship is active and the level still running, and only then
 * advances the clock and moves the parts.
 */
#include "player/SteerHint.h"

#include <algorithm>
#include <cmath>

#include "gamebase/SceneNames.h"
#include "levelplay/GameManagerBehavior.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace pg {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Whether `held` is the ship's root or lies below it (the ship proper, its
// grab area).
bool OnShip(const GameObject* held, const GameObject* root) {
    for (const Transform* t = held ? &held->transform : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

}  // namespace

void SteerHint::Start() {
    ship.value = GameObject::Find(SceneNames::Player_ingame);
    gameManager.value = GameManagerBehavior::InScene();
    clock.value = 0;
    learned.value = false;
}

void SteerHint::Show(bool on) {
    // Only the children are switched; this object stays active, so Update keeps running and can
    // show them again.
    for (size_t i = 0; i < transform().childCount(); ++i)
        if (GameObject* g = transform().GetChild(i)->gameObject(); g->activeSelf() != on)
            g->SetActive(on);
}

void SteerHint::Update() {
    GameObject* root = ship.value.Get();
    if (learned.value) return;
    if (root && OnShip(Input::Current().Captured(), root)) {
        learned.value = true;
        Show(false);
        return;
    }
    const GameManagerBehavior* level = gameManager.value.Get();
    const bool on = root && root->activeInHierarchy() && !(level && level->gameOver);
    Show(on);
    if (!on) return;
    // Real time: the lesson moves at one pace whether or not the game runs slow.
    clock.value += Time::unscaledDeltaTime();
    // With period 2.4, a clock of 0.6 gives a sine of 1, so the ghost stands 1.4 to the right; the
    // 0.1 floor prevents a division by zero.
    const float phase = std::sin(kTwoPi * clock.value / std::max(0.1f, period));
    const glm::vec3 at = root->transform.position();
    transform().SetPosition(at.x, at.y, at.z);
    if (GameObject* g = ghost.Get()) g->transform.localPosition = {swing * phase, 0, 0};
    if (GameObject* h = hand.Get()) h->transform.localPosition = {swing * phase + 0.18f, -0.32f, 0};
}

}  // namespace pg
