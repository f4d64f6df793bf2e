/*
 * Places a shot by elapsed time instead of adding up steps: Start() fixes the launch time and path
 * length, and Update() recomputes the position from them. The flight ends in Recycle(), either
 * there or when the trigger meets a live ship.
 */
#include "levelplay/BulletEnemy.h"

#include "levelplay/GameManagerBehavior.h"
#include "levelplay/ShipHit.h"
#include "levelplay/StraightFlight.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"

namespace pg {

namespace {

// The formation's eggs are named so by their templates; every other
// straight shot comes from a boss's gun.
bool IsEgg(const GameObject& bullet) {
    return bullet.name.starts_with("Egg");
}

}  // namespace

void BulletEnemy::Start() {
    startTime = Time::time();
    // Both end points must be set before this runs, as the length is not measured again.
    distance = glm::length(targetPosition - startPosition);
    gameManager = GameManagerBehavior::InScene();
}

void BulletEnemy::Update() {
    const glm::vec3 p =
        StraightFlight::At(startPosition, targetPosition, startTime, distance, speed, Time::time());
    transform().SetPosition(p);
    if (p == targetPosition || p.y < -5.5f || p.x < -3.4f || p.x > 3.4f) Recycle(gameObject());
}

void BulletEnemy::OnTriggerEnter2D(Collider2D* other) {
    GameObject* ship = ShipHit::LiveShip(other, gameManager.Get());
    if (!ship) return;
    ShipHit::Apply(ship, gameManager.Get(), EF_PlayerDie.Get(), ShipHit::Sounds::StopFirst,
                   IsEgg(*gameObject()) ? ShipHit::Cause::Egg : ShipHit::Cause::Shot);
    // The bullet is spent on any live ship, whatever Apply() made of the hit.
    Recycle(gameObject());
}

}  // namespace pg
