#pragma once
// A boss gun: every fireRate seconds it fires one volley of its pattern
// (valueStypeGun, 1 to 14, read from assets/bosses/patterns.json) from the boss body, totalBullet
// volleys a phase, and tells the boss's BulletBossControl when the phase's volleys are done. The
// bullets are enemy bullets, so the ship's shield rule applies to them.
#include <cstddef>
#include <glm/glm.hpp>

#include "levelplay/BossPatterns.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class BossShot : public Behaviour {
  public:
    float fireRate = 1;     // least time between two volleys
    float speedBullet = 4;  // for the patterns that set the speed
    float lastShotTime = 0;
    Ref<GameObject> bulletPrefab;       // an enemy bullet (BulletEnemy)
    Ref<GameObject> bulletBossControl;  // carries the boss's BulletBossControl
    Ref<GameObject> Boss;               // the body; every muzzle is taken from it
    int totalBullet = 1;                // volleys per phase
    int countBullet = 0;                // volleys fired in this phase
    int valueStypeGun = 1;              // the pattern
    glm::vec3 startPosition{0, 0, 0};   // muzzle of the bullet last placed
    glm::vec3 endPosition{0, 0, 0};     // its target

    void Fields(FieldVisitor& v) override {
        v("fireRate", fireRate);
        v("speedBullet", speedBullet);
        v("lastShotTime", lastShotTime);
        v("bulletPrefab", bulletPrefab);
        v("bulletBossControl", bulletBossControl);
        v("Boss", Boss);
        v("totalBullet", totalBullet);
        v("countBullet", countBullet);
        v("valueStypeGun", valueStypeGun);
        v("startPosition", startPosition);
        v("endPosition", endPosition);
    }
    void Update() override;

    // The most bullets this gun can have in flight at once: a volley of its
    // pattern (a sweep counts as one) times the volleys a bullet outlives.
    size_t MostInFlight() const;

    // Seconds between two bullets of a sweep.
    static constexpr float kSweepStep = 0.07f;

  private:
    // One volley of the pattern, aimed at `ship` where a pattern aims.
    void Shoot(const glm::vec3& ship);

    // Bullet placing: muzzle M and target T from the boss position B.
    // M = B, T = B + (x, y), speed speedBullet.
    void InstantiateBulletRotate(float x, float y);
    // M = B + (x, y), T straight down at y - 10.5, the template's speed.
    void InstantiateBullet(float x, float y);
    // M = B + (x, y), T = M + (a, b), speed speedBullet.
    void InstantiateBulletRotateMAX(float x, float y, float a, float b);
    // As above at speed z.
    void InstantiateBulletRotateMAXSPEED(float z, float x, float y, float a, float b);
    void Place(const glm::vec3& muzzle, const glm::vec3& target, const float* speed);

    // A sweep: one bullet along direction `index` of the pattern's sweep,
    // then the next 0.07 s later; the last one ends the phase.
    Routine Sweep(const BossPatterns::Pattern* pattern, size_t index);

    // Counts a volley; with pattern-counted phases the last one ends the phase.
    void CountVolley(bool endsPhase);
    void ReportPhaseDone();
};

}  // namespace pg
