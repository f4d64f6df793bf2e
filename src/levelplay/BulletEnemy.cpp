#include "levelplay/BulletEnemy.h"

#include <algorithm>

#include "levelplay/GameManagerBehavior.h"
#include "levelplay/ShipHit.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"

namespace pg {

void BulletEnemy::Start() {
    startTime = Time::time();
    distance = glm::length(targetPosition - startPosition);
    gameManager = ShipHit::FindGameManager();
}

void BulletEnemy::Update() {
    const float f =
        distance > 0 ? std::clamp((Time::time() - startTime) * speed / distance, 0.0f, 1.0f) : 1.0f;
    // At the end of the flight it sits on the target exactly, whatever the
    // rounding of the blend, so the arrival test below always sees it.
    const glm::vec3 p =
        f >= 1 ? targetPosition : startPosition + f * (targetPosition - startPosition);
    transform().SetPosition(p);
    if (p == targetPosition || p.y < -5.5f || p.x < -3.4f || p.x > 3.4f) Recycle(gameObject());
}

void BulletEnemy::OnTriggerEnter2D(Collider2D* other) {
    GameObject* ship = ShipHit::LiveShip(other, gameManager.Get());
    if (!ship) return;
    ShipHit::Apply(ship, gameManager.Get(), EF_PlayerDie.Get(), ShipHit::Sounds::StopFirst);
    Recycle(gameObject());
}

}  // namespace pg
