/*
 * Compares the body's health with the previous frame's and turns a drop into a countdown whose
 * remaining share sets the sprite's alpha.
 */
#include "levelplay/HitFlash.h"

#include <algorithm>

#include "levelplay/MoveEnemy.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace pg {

void HitFlash::OnEnable() {
    body.value = gameObject()->GetComponentInParent<MoveEnemy>();
    look.value = GetComponent<SpriteRenderer>();
    lastHealth.value = body.value ? body.value->Heath : 0;
    left.value = 0;
    if (SpriteRenderer* s = look.value.Get()) s->color.a = 0;
}

void HitFlash::Update() {
    MoveEnemy* b = body.value.Get();
    SpriteRenderer* s = look.value.Get();
    if (!b || !s) return;
    if (b->Heath < lastHealth.value) left.value = std::max(0.001f, seconds);
    lastHealth.value = b->Heath;
    // The hit's own frame already counts: with 0.12 s and a 0.03 s frame, the first alpha is 0.85
    // * 0.09 / 0.12, about 0.64.
    left.value = std::max(0.0f, left.value - Time::deltaTime());
    s->color.a = strength * left.value / std::max(0.001f, seconds);
}

}  // namespace pg
