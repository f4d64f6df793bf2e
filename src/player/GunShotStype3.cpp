/*
 * Looks the level up in kKinds and places a centre bullet, plus two slanted side ones when the
 * entry names a side kind. Prewarming reads the same table, so a changed entry also changes the
 * count made ahead of play. Kind turns the table's number into a template for both placing
 * helpers.
 */
#include "player/GunShotStype3.h"

#include <algorithm>
#include <iterator>

namespace pg {

namespace {
// Bullet kinds by level, 1 to 12; -1: no side bullets.
struct Kinds {
    int side, centre;
};
constexpr Kinds kKinds[] = {{-1, 0}, {-1, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 1},
                            {1, 2},  {1, 3},  {2, 2}, {2, 3}, {3, 2}, {3, 3}};
}  // namespace

void GunShotStype3::PrewarmBullets() {
    for (size_t kind = 0; kind < bulletPrefab.size(); ++kind) {
        // Sides count twice and the centre once: kind 0 peaks at level 3, {0, 0}, with 2 + 1 = 3.
        int most = 0;  // of this kind in one volley, over the levels
        for (const Kinds& k : kKinds)
            most = std::max(most, 2 * (k.side == static_cast<int>(kind)) +
                                      (k.centre == static_cast<int>(kind)));
        Prewarm(bulletPrefab[kind].Get(), most, fireRate);
    }
}

GameObject* GunShotStype3::Kind(int bullet) const {
    // A negative kind becomes a huge unsigned number, so the single bound check below refuses it
    // too.
    const auto k = static_cast<size_t>(bullet);
    return k < bulletPrefab.size() ? bulletPrefab[k].Get() : nullptr;
}

void GunShotStype3::InstantiateBullet(float x, float y, int bullet) {
    const glm::vec3 p = ShipPosition();
    Place(Kind(bullet), {p.x, p.y + y, 0}, {p.x + x, p.y + kReach, 0}, false);
}

void GunShotStype3::InstantiateBulletRotate(float x, float y, float z, int bullet) {
    const glm::vec3 p = ShipPosition();
    Place(Kind(bullet), {p.x + z, p.y + y, 0}, {p.x + x, p.y + kReach, 0}, true);
}

void GunShotStype3::Shoot(int level) {
    if (level < 1 || level > static_cast<int>(std::size(kKinds))) return;
    const Kinds k = kKinds[level - 1];
    if (k.side >= 0) {
        // Each side shot starts 0.27 out and ends 1.2 out, drifting 0.93 away from the centre
        // line.
        InstantiateBulletRotate(1.2f, 0.6f, 0.27f, k.side);
        InstantiateBulletRotate(-1.2f, 0.6f, -0.27f, k.side);
    }
    InstantiateBullet(0, 0.6f, k.centre);
}

}  // namespace pg
