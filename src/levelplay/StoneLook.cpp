/*
 * Shows a randomly drawn sprite on this child in place of the stone's body. Loading prepares the
 * shapes, and each enable looks up "Body", draws a new look and hides the body through its tint.
 * Update uses the two renderers stored by OnEnable, and disabling sets the body's tint alpha back
 * to 1.
 */
#include "levelplay/StoneLook.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace pg {
namespace {

SpriteRenderer* BodyOf(const GameObject& self) {
    const GameObject* stone = self.Parent();
    Transform* body = stone ? stone->transform.Find("Body") : nullptr;
    return body ? body->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
}

}  // namespace

void StoneLook::OnLoaded() {
    // Every shape at the largest size it is drawn, so no stone's first
    // appearance rasterises one.
    const SpriteRenderer* b = BodyOf(*gameObject());
    if (!b) return;
    const glm::vec2 most = b->WorldSize() * std::max(scale.x, scale.y);
    for (const std::string& s : sprites) Engine::Current().Get<Renderer>().Preload(s, most);
}

void StoneLook::OnEnable() {
    SpriteRenderer* b = BodyOf(*gameObject());
    SpriteRenderer* l = GetComponent<SpriteRenderer>();
    body.value = b;
    look.value = l;
    if (!b || !l || sprites.empty()) return;
    RandomStream& rnd = Random::Flourish();
    // The integer Range includes both ends, hence size() - 1.
    l->sprite = sprites[static_cast<size_t>(rnd.Range(0, static_cast<int>(sprites.size()) - 1))];
    // With the default scale, a body 2 units wide gets a look 1.7 to 2.4 wide; min and max accept
    // the pair in either order.
    l->size = b->WorldSize() * rnd.Range(std::min(scale.x, scale.y), std::max(scale.x, scale.y));
    l->sortingOrder = b->sortingOrder;
    const float speed = rnd.Range(std::min(spin.x, spin.y), std::max(spin.x, spin.y));
    turning.value = rnd.Value() < 0.5f ? -speed : speed;
    transform().localEulerAngles.z = rnd.Range(0.0f, 360.0f);
    // Comes after the early return above, so a stone with no sprite to stand in keeps its body
    // visible.
    b->look.value.rgba.a = 0;
}

void StoneLook::OnDisable() {
    if (SpriteRenderer* b = body.value.Get()) b->look.value.rgba.a = 1;
}

void StoneLook::Update() {
    SpriteRenderer* b = body.value.Get();
    SpriteRenderer* l = look.value.Get();
    if (!b || !l) return;
    l->color = b->color;
    transform().localEulerAngles.z += turning.value * Time::deltaTime();
}

}  // namespace pg
