#include "player/GunShot.h"

#include <cmath>
#include <numbers>

#include "gamebase/FXSound.h"
#include "levelplay/GameManagerBehavior.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"
#include "player/BulletBehavior.h"
#include "player/Player.h"

namespace pg {

void GunShot::Start() {
    gameManager = GameManagerBehavior::InScene();
}

void GunShot::OnEnable() {
    // Mounted at the level start, by a change of style or by the continue
    // that brings the ship back; a gun mounted while paused stays silent.
    FXSound* fx = FXSound::THIS().Get();
    if (!fx || Time::timeScale() == 0) return;
    switch (Stype()) {
        case 1:
            fx->Sound_GunStype1();
            break;
        case 2:
            fx->Sound_GunStype2();
            break;
        default:
            fx->Sound_GunStype3();
            break;
    }
}

void GunShot::OnDisable() {
    // Unmounted, or the ship is gone: end our own loop only. The gun source
    // is the effects source in the shipped player, where the pick-up that
    // changed the gun is sounding at this moment.
    FXSound* fx = FXSound::THIS().Get();
    if (const std::string* clip = LoopClip(); fx && clip) fx->StopGunLoop(*clip);
}

const std::string* GunShot::LoopClip() const {
    FXSound* fx = FXSound::THIS().Get();
    if (!fx) return nullptr;
    switch (Stype()) {
        case 1:
            return &fx->PlayerGun1;
        case 2:
            return &fx->PlayerGun2;
        default:
            return &fx->PlayerGun3;
    }
}

void GunShot::Update() {
    const float now = Time::time();
    if (!(now - lastShotTime > fireRate)) return;
    const GameManagerBehavior* gm = gameManager.Get();
    if (!gm || gm->gameOver) return;
    Shoot(GunLevel());
    // An attempt at a level without a volley still counts as a shot.
    lastShotTime = now;
}

int GunShot::GunLevel() const {
    const GameObject* ship = Player.Get();
    const pg::Player* p = ship ? ship->GetComponent<pg::Player>() : nullptr;
    return p ? p->valuegun : 0;
}

glm::vec3 GunShot::ShipPosition() const {
    return Player ? Player->transform.position() : glm::vec3(0, 0, 0);
}

void GunShot::Place(GameObject* prefab, glm::vec3 muzzle, glm::vec3 target, bool angled) {
    muzzle.z = 0;
    target.z = 0;
    startPosition = muzzle;
    endPosition = target;
    GameObject* bullet = Spawn(prefab, muzzle, 0);  // unturned, whatever the template
    if (!bullet) return;
    if (auto* b = bullet->GetComponent<BulletBehavior>()) {
        b->startPosition = muzzle;
        b->targetPosition = target;
    }
    if (angled)
        bullet->transform.Rotate(std::atan2(target.y - muzzle.y, target.x - muzzle.x) * 180.0f /
                                     std::numbers::pi_v<float> -
                                 90.0f);
}

void GunShot::Prewarm(GameObject* prefab, int perVolley, float rate) {
    const auto* b = prefab ? prefab->GetComponent<BulletBehavior>() : nullptr;
    if (!b || b->speed <= 0 || rate <= 0) return;
    // A bullet lives until it reaches its target or leaves the top; one more
    // volley may be placed in the frame the oldest is recycled.
    const int volleys = static_cast<int>(std::ceil(kReach / b->speed / rate)) + 1;
    Engine::Current().pool.Prewarm(prefab, static_cast<size_t>(volleys * perVolley));
    b->PrewarmDrops();
}

}  // namespace pg
