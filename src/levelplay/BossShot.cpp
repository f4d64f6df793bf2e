/*
 * Fires a boss gun's numbered pattern volley by volley and reports when the phase is done. Update
 * decides when a volley is due, Shoot walks the pattern's shots, and the Instantiate methods turn
 * offsets from the body into a muzzle and a target for Place, which spawns and turns the bullet.
 * countBullet ties these together: it limits the volleys, tells the first one for mirroring and
 * sets the speed ramp. A plain volley can end the phase from CountVolley, a sweep does so from its
 * last bullet.
 */
#include "levelplay/BossShot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gamebase/SceneNames.h"
#include "levelplay/BossPatterns.h"
#include "levelplay/BulletBossControl.h"
#include "levelplay/BulletEnemy.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"

namespace pg {

namespace {

using Dir = BossPatterns::Dir;

}  // namespace

size_t BossShot::MostInFlight() const {
    const BossPatterns& book = Engine::Current().Get<BossPatternBook>().Patterns();
    const BossPatterns::Pattern* pattern = book.Find(valueStypeGun);
    // Such a gun has nothing to count, and the fireRate test also keeps the division below away
    // from zero.
    if (!pattern || totalBullet < 1 || fireRate <= 0) return 0;
    const auto* proto = bulletPrefab ? bulletPrefab->GetComponent<BulletEnemy>() : nullptr;
    // The slowest a bullet of this gun flies, over the longest flight (the
    // straight shots' 10.5); a sweep is still placing bullets for as long as
    // the longest one takes.
    const float speed = std::max(0.5f, proto ? std::min(speedBullet, proto->speed) : speedBullet);
    const float sweep =
        pattern->sweep.empty() ? 0 : static_cast<float>(book.LongestSweep()) * kSweepStep;
    // At speed 3, with no sweep and a volley each second, a flight lasts 3.5 s: ceil gives 4, plus
    // 1 is 5 volleys. With totalBullet 3 the cap is 3, so a pattern of 6 bullets returns 18.
    const int outlived = static_cast<int>(std::ceil((10.5f / speed + sweep) / fireRate)) + 1;
    const int volleys = std::min(totalBullet, outlived);
    return pattern->Bullets() * static_cast<size_t>(volleys);
}

void BossShot::Update() {
    const float now = Time::time();
    // Once countBullet reaches totalBullet the gun stays silent until ReportPhaseDone sets it back
    // to 0, which is what holds a gun while its last sweep runs.
    if (now - lastShotTime > fireRate && countBullet < totalBullet) {
        // While the ship is down the gun holds its fire but keeps its clock.
        if (GameObject* ship = GameObject::Find(SceneNames::Player_ingame))
            Shoot(ship->transform.position());
        lastShotTime = now;
    }
}

void BossShot::Shoot(const glm::vec3& ship) {
    if (!Boss) return;
    const BossPatterns::Pattern* pattern =
        Engine::Current().Get<BossPatternBook>().Patterns().Find(valueStypeGun);
    if (!pattern) return;  // no such pattern: nothing fired, nothing counted
    if (!pattern->sweep.empty()) {
        StartCoroutine(Sweep(pattern, 0));
        // Counted now so that Update sees the volley as fired, but with false, because the sweep's
        // bullets are still to come and its last one reports.
        CountVolley(false);
        return;
    }
    const glm::vec3 b = Boss->transform.position();
    // The aimed shot from a muzzle: at the ship and on to twice that distance.
    auto aimFrom = [&](Dir m) {
        // Ship at (1, -3), body at (0, 3), muzzle (0.5, -1): the bullet starts at (0.5, 2), the
        // offset is (1, -10) and the target (1.5, -8), with the ship halfway.
        return Dir{2 * (ship.x - (b.x + m.x)), 2 * (ship.y - (b.y + m.y))};
    };
    // Must be read before CountVolley raises the counter.
    const bool first = countBullet == 0;
    for (const BossPatterns::Shot& shot : pattern->volley) {
        const Dir m = shot.muzzle;
        switch (shot.kind) {
            case BossPatterns::Kind::Down:
                InstantiateBullet(m.x, m.y);
                break;
            case BossPatterns::Kind::Aimed: {
                const Dir a = aimFrom(shot.fromCentre ? Dir{0, 0} : m);
                if (shot.fromCentre)
                    InstantiateBulletRotate(a.x, a.y);
                else
                    InstantiateBulletRotateMAX(m.x, m.y, a.x, a.y);
                break;
            }
            case BossPatterns::Kind::Toward: {
                using Mirror = BossPatterns::Mirror;
                const bool mirrored = shot.mirror == Mirror::Always ||
                                      (shot.mirror == Mirror::First && first) ||
                                      (shot.mirror == Mirror::Later && !first);
                // A ramp makes each volley of the phase one unit per second faster.
                const float speed = speedBullet + static_cast<float>(countBullet);
                for (Dir d : shot.toward) {
                    const float x = mirrored ? -d.x : d.x;
                    if (shot.rampSpeed)
                        InstantiateBulletRotateMAXSPEED(speed, m.x, m.y, x, d.y);
                    else if (shot.fromCentre)
                        InstantiateBulletRotate(x, d.y);
                    else
                        InstantiateBulletRotateMAX(m.x, m.y, x, d.y);
                }
                break;
            }
        }
    }
    CountVolley(true);
}

void BossShot::CountVolley(bool endsPhase) {
    ++countBullet;
    // The count is raised first, so with totalBullet 3 the third volley reports.
    if (endsPhase && countBullet >= totalBullet) ReportPhaseDone();
}

void BossShot::ReportPhaseDone() {
    if (GameObject* g = bulletBossControl.Get())
        if (auto* control = g->GetComponent<BulletBossControl>()) control->spawnedAll = true;
    // Reset even when no control was found, so the gun can begin another round.
    countBullet = 0;
}

void BossShot::InstantiateBulletRotate(float x, float y) {
    if (!Boss) return;
    const glm::vec3 b = Boss->transform.position();
    const glm::vec3 m{b.x, b.y, 0};
    Place(m, {b.x + x, b.y + y, 0}, &speedBullet);
}

void BossShot::InstantiateBullet(float x, float y) {
    if (!Boss) return;
    const glm::vec3 b = Boss->transform.position();
    const glm::vec3 m{b.x + x, b.y + y, 0};
    // The drop is measured from the body, not the muzzle: a muzzle 1 below the body gives a flight
    // of 9.5. The null speed leaves the bullet's own speed alone.
    Place(m, {m.x, b.y - 10.5f, 0}, nullptr);
}

void BossShot::InstantiateBulletRotateMAX(float x, float y, float a, float b) {
    InstantiateBulletRotateMAXSPEED(speedBullet, x, y, a, b);
}

void BossShot::InstantiateBulletRotateMAXSPEED(float z, float x, float y, float a, float b) {
    if (!Boss) return;
    const glm::vec3 p = Boss->transform.position();
    const glm::vec3 m{p.x + x, p.y + y, 0};
    Place(m, {m.x + a, m.y + b, 0}, &z);
}

void BossShot::Place(const glm::vec3& muzzle, const glm::vec3& target, const float* speed) {
    startPosition = muzzle;
    endPosition = target;
    GameObject* bullet = Spawn(bulletPrefab.Get(), muzzle, 0);  // unturned, whatever the template
    if (!bullet) return;
    if (auto* b = bullet->GetComponent<BulletEnemy>()) {
        if (speed) b->speed = *speed;
        b->startPosition = muzzle;
        b->targetPosition = target;
    }
    // Nose along the flight: a bullet going straight down turns by -180.
    const float angle =
        std::atan2(target.y - muzzle.y, target.x - muzzle.x) * 180.0f / std::numbers::pi_v<float> -
        90.0f;
    bullet->transform.Rotate(angle);
}

// The pattern pointer is kept across the waits, so the book's patterns must stay in place until
// the sweep ends. Each step reads the body's position afresh, so the sweep follows a moving boss.
Routine BossShot::Sweep(const BossPatterns::Pattern* pattern, size_t index) {
    // Waits before the first bullet too: ten bullets end after about 0.7 s.
    co_await WaitForSeconds{kSweepStep};
    const Dir d = pattern->sweep[index];
    if (pattern->sweepFromCentre)
        InstantiateBulletRotate(d.x, d.y);
    else
        InstantiateBulletRotateMAX(pattern->sweepMuzzle.x, pattern->sweepMuzzle.y, d.x, d.y);
    if (index + 1 < pattern->sweep.size())
        StartCoroutine(Sweep(pattern, index + 1));
    else
        ReportPhaseDone();
}

}  // namespace pg
