/*
 * Fires straight columns of bullets and, past level 5, grows stronger only through a shorter
 * fireRate. Shoot overwrites fireRate from kRate at each valid level, so the value set before the
 * first volley does not last. Prewarming therefore counts with the table's last and shortest entry
 * instead of fireRate.
 */
#include "player/GunShotStype2.h"

#include <iterator>

namespace pg {

namespace {
// Seconds between volleys by level, 1 to 12.
constexpr float kRate[] = {0.1f,   0.1f,   0.1f,   0.1f,   0.1f,   0.091f,
                           0.083f, 0.075f, 0.067f, 0.059f, 0.051f, 0.045f};
}  // namespace

void GunShotStype2::PrewarmBullets() {
    // Five at a time from level 5, fastest at level 12.
    Prewarm(bulletPrefab.Get(), 5, kRate[std::size(kRate) - 1]);
}

void GunShotStype2::InstantiateBullet(float x, float y) {
    const glm::vec3 p = ShipPosition();
    Place(bulletPrefab.Get(), {p.x + x, p.y + y, 0}, {p.x + x, p.y + kReach, 0}, false);
}

void GunShotStype2::Shoot(int level) {
    // Must stay ahead of the table and the switch: level 0 would read before the start of kRate
    // and then fall into the default five-shot volley.
    if (level < 1 || level > static_cast<int>(std::size(kRate))) return;  // rate untouched
    fireRate = kRate[level - 1];
    switch (level) {
        case 1:
            InstantiateBullet(0, 0.6f);
            break;
        case 2:
            InstantiateBullet(0.1f, 0.6f);
            InstantiateBullet(-0.1f, 0.6f);
            break;
        case 3:
            InstantiateBullet(0.2f, 0.5f);
            InstantiateBullet(-0.2f, 0.5f);
            InstantiateBullet(0, 0.6f);
            break;
        case 4:
            InstantiateBullet(0.24f, 0.5f);
            InstantiateBullet(-0.24f, 0.5f);
            InstantiateBullet(0.08f, 0.6f);
            InstantiateBullet(-0.08f, 0.6f);
            break;
        default:  // 5 to 12: the same five, only faster
            // The muzzles rise towards the centre, 0.45, 0.52, then 0.6, so the five leave as an
            // arrowhead.
            InstantiateBullet(0.24f, 0.45f);
            InstantiateBullet(-0.24f, 0.45f);
            InstantiateBullet(0.12f, 0.52f);
            InstantiateBullet(-0.12f, 0.52f);
            InstantiateBullet(0, 0.6f);
            break;
    }
}

}  // namespace pg
