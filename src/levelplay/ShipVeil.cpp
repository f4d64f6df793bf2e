/*
 * Compares, each frame, whether the ship should be hidden with what was last applied, and walks
 * the ship's whole tree to write the tint only when the two differ.
 */
#include "levelplay/ShipVeil.h"

#include "gamebase/SceneNames.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace pg {

namespace {

// Walks the tree without a list, so the panel's opening reaches no heap.
void SetLook(Transform& t, float alpha) {
    // Only the tint's alpha is written; its red, green and blue stay as they are.
    for (const auto& c : t.gameObject()->Components()) {
        Behaviour* b = c.get();
        if (auto* s = dynamic_cast<SpriteRenderer*>(b)) s->look.value.rgba.a = alpha;
        if (auto* p = dynamic_cast<ParticleSystem*>(b)) p->look.value.rgba.a = alpha;
        if (auto* g = dynamic_cast<Graphic*>(b)) g->look.value.rgba.a = alpha;
    }
    for (size_t i = 0; i < t.childCount(); ++i) SetLook(*t.GetChild(i), alpha);
}

}  // namespace

void ShipVeil::Start() {
    // Looked up here and not again in Update: if nothing is found, `want` stays false and no tint
    // is written.
    ship.value = GameObject::Find(SceneNames::Player_ingame);
    veiled.value = false;
}

void ShipVeil::Update() {
    GameObject* root = ship.value.Get();
    const bool want = root && panel && panel->activeInHierarchy();
    if (want == veiled.value) return;
    veiled.value = want;
    if (root) SetLook(root->transform, want ? 0.0f : 1.0f);
}

}  // namespace pg
