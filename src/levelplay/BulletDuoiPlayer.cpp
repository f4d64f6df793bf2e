#include "levelplay/BulletDuoiPlayer.h"

#include <cmath>

#include "gamebase/SceneNames.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/ShipHit.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"

namespace pg {
namespace {

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= maxStep || len == 0) return to;
    return from + d / len * maxStep;
}

}  // namespace

void BulletDuoiPlayer::Start() {
    gameManager = GameManagerBehavior::InScene();
}

void BulletDuoiPlayer::Update() {
    timeCount += Time::deltaTime();
    if (timeCount >= timeDieBullet) {
        Recycle(gameObject());
        return;
    }
    GameObject* ship = GameObject::Find(SceneNames::Player_ingame);
    if (!ship) return;
    endPosition = ship->transform.position();
    Transform& t = transform();
    // Straight at the ship's root, its depth included (the root sits at
    // z -2, bullets start at 0): the step is along the line in space, so
    // near the ship part of it goes into z and the bullet closes in no
    // faster than its speed.
    const glm::vec3 p = MoveTowards(t.position(), endPosition, speed * Time::deltaTime());
    t.SetPosition(p);
    const float dx = endPosition.x - p.x;
    const float dy = endPosition.y - p.y;
    // The sprite's nose is its up direction.
    t.SetRotationZ(std::atan2(dy, dx) * 180.0f / 3.14159265358979f - 90.0f);
}

void BulletDuoiPlayer::OnTriggerEnter2D(Collider2D* other) {
    GameObject* ship = ShipHit::LiveShip(other, gameManager.Get());
    if (!ship) return;
    // Defeat() stops the music itself; the death clip plays over the effects.
    ShipHit::Apply(ship, gameManager.Get(), EF_PlayerDie.Get(), ShipHit::Sounds::LeaveToDefeat,
                   ShipHit::Cause::Seeker);
    Recycle(gameObject());
}

}  // namespace pg
