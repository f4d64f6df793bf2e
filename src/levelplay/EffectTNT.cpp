#include "levelplay/EffectTNT.h"

#include "gamebase/SceneNames.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/ShipHit.h"
#include "platform/core/Pool.h"

namespace pg {

void EffectTNT::Start() {
    gameManager = GameManagerBehavior::InScene();
}

void EffectTNT::Play() {
    if (parS) {
        parS->Clear();
        parS->Play();
    }
    if (ads) ads->Play();
    playing = true;
    if (circleCollider2D) circleCollider2D->SetEnabled(true);
    StartCoroutine(_delay());
}

Routine EffectTNT::_delay() {
    // Counted in real time, so a paused game does not hold up the removal.
    co_await WaitForSecondsRealtime{5};
    Destroy(gameObject());
}

void EffectTNT::FixedUpdate() {
    CircleCollider2D* c = circleCollider2D.Get();
    if (!c) return;
    if (playing) {
        // Growing from 0.5 to a maxRadius of 2 takes about 15 physics steps.
        if (c->radius < maxRadius) {
            c->radius += 0.1f;
        } else {
            c->SetEnabled(false);
            playing = false;
        }
    } else if (c->enabled()) {
        // Outside a blast the trigger is kept off, even if something else enabled it.
        c->SetEnabled(false);
    }
}

void EffectTNT::OnTriggerEnter2D(Collider2D* other) {
    // Most of what a blast touches is not the ship: nothing to look up.
    if (!other || !other->gameObject()->CompareTag(Tags::Player)) return;
    // Play() may come before the blast's first frame; the level state is
    // looked up then at the latest.
    if (!gameManager) gameManager = GameManagerBehavior::InScene();
    GameObject* ship = ShipHit::LiveShip(other, gameManager.Get());
    if (!ship) return;
    ShipHit::Apply(ship, gameManager.Get(), EF_PlayerDie.Get(), ShipHit::Sounds::StopFirst,
                   ShipHit::Cause::Mine);
}

}  // namespace pg
