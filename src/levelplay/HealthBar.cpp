#include "levelplay/HealthBar.h"

#include <algorithm>

#include "gamebase/SceneNames.h"
#include "levelplay/MoveEnemy.h"
#include "levelplay/PlayState.h"

namespace pg {

Ref<HealthBar>& HealthBar::instance() {
    return Engine::Current().Get<PlayState>().healthBar;
}

void HealthBar::Start() {
    instance() = this;
    if (GameObject* boss = GameObject::FindWithTag(Tags::boss))
        if (auto* body = boss->GetComponent<MoveEnemy>()) maxHealth = currentHealth = body->Heath;
    originalScale = transform().localScale.x;
}

void HealthBar::Update() {
    if (maxHealth <= 0) return;  // no boss health read: keep the bar as drawn
    // The killing hit can take the health below zero; a negative scale would
    // draw the bar mirrored past its left end.
    const float left =
        std::max(0.0f, static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
    transform().localScale.x = originalScale * left;
}

void HealthBar::OnDestroy() {
    if (instance().Get() == this) instance().Reset();
}

}  // namespace pg
