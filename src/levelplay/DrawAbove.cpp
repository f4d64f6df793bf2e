/*
 * Makes one sprite stand in for a sibling's: OnEnable() finds both renderers and hides the
 * sibling's, Update() copies its state across, and OnDisable() shows it again.
 */
#include "levelplay/DrawAbove.h"

#include "platform/render/SpriteRenderer.h"

namespace pg {

void DrawAbove::OnEnable() {
    const GameObject* parent = gameObject()->Parent();
    Transform* t = parent ? parent->transform.Find(body) : nullptr;
    shown.value = t ? t->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    look.value = GetComponent<SpriteRenderer>();
    if (SpriteRenderer* b = shown.value.Get()) b->look.value.rgba.a = 0;
    Copy();
}

void DrawAbove::OnDisable() {
    if (SpriteRenderer* b = shown.value.Get()) b->look.value.rgba.a = 1;
}

void DrawAbove::Update() {
    Copy();
}

void DrawAbove::Copy() {
    const SpriteRenderer* b = shown.value.Get();
    SpriteRenderer* l = look.value.Get();
    if (!b || !l) return;
    if (l->sprite != b->sprite) l->sprite = b->sprite;
    l->size = b->size;
    l->color = b->color;
    transform().localPosition = b->transform().localPosition;
    transform().localScale = b->transform().localScale;
}

}  // namespace pg
