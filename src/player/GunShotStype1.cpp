/*
 * Turns a gun level into one volley by placing its bullets one after another. Shoot picks the
 * level's case; straight shots go through InstantiateBullet, slanted ones through
 * InstantiateBulletRotate or, four at a time, through Pair. Each helper reads the ship's position
 * itself and hands a muzzle and a target to Place. No bullet is stored here, so a level is fully
 * described by the numbers in its case.
 */
#include "player/GunShotStype1.h"

namespace pg {

void GunShotStype1::InstantiateBullet(float x, float y) {
    // Muzzle and target share one x, so the shot goes straight up. kReach counts from the ship,
    // not from the muzzle: y = 0.6 puts the muzzle at 0.7 and leaves 10.5 - 0.7 = 9.8 to fly.
    const glm::vec3 p = ShipPosition();
    Place(bulletPrefab.Get(), {p.x + x, p.y + y + 0.1f, 0}, {p.x + x, p.y + kReach, 0}, false);
}

void GunShotStype1::InstantiateBulletRotate(float x, float y, float z) {
    const glm::vec3 p = ShipPosition();
    Place(bulletPrefab.Get(), {p.x + z, p.y + y + 0.1f, 0}, {p.x + x, p.y + kReach, 0}, true);
}

void GunShotStype1::Pair(float a, float b, float m) {
    // The crossed signs of m keep the two shots of a side parallel: with a = 1.283, b = 1.117 and
    // m = 0.083 both move 1.2 across, as 1.283 - 0.083 and 1.117 + 0.083. They stay parallel only
    // while a - m equals b + m.
    InstantiateBulletRotate(a, 0.6f, m);
    InstantiateBulletRotate(b, 0.6f, -m);
    InstantiateBulletRotate(-a, 0.6f, -m);
    InstantiateBulletRotate(-b, 0.6f, m);
}

void GunShotStype1::Shoot(int level) {
    // The wide fan of levels 6 to 8, before their centre shots.
    auto fan = [this] {
        InstantiateBulletRotate(2.4f, 0.6f, 0);
        InstantiateBulletRotate(-2.4f, 0.6f, 0);
        InstantiateBulletRotate(1.2f, 0.6f, 0);
        InstantiateBulletRotate(-1.2f, 0.6f, 0);
    };
    switch (level) {
        case 1:
            InstantiateBullet(0, 0.6f);
            break;
        case 2:
            InstantiateBullet(0.08f, 0.6f);
            InstantiateBullet(-0.08f, 0.6f);
            break;
        case 3:
            InstantiateBullet(0.15f, 0.5f);
            InstantiateBullet(-0.15f, 0.5f);
            InstantiateBullet(0, 0.6f);
            break;
        case 4:
            InstantiateBulletRotate(1.1f, 0.6f, 0);
            InstantiateBulletRotate(-1.1f, 0.6f, 0);
            InstantiateBullet(0, 0.6f);
            break;
        case 5:
            InstantiateBulletRotate(1.8f, 0.6f, 0);
            InstantiateBulletRotate(-1.8f, 0.6f, 0);
            InstantiateBulletRotate(0.6f, 0.6f, 0);
            InstantiateBulletRotate(-0.6f, 0.6f, 0);
            break;
        case 6:
            fan();
            InstantiateBullet(0, 0.6f);
            break;
        case 7:
            fan();
            InstantiateBullet(0.1f, 0.6f);
            InstantiateBullet(-0.1f, 0.6f);
            break;
        case 8:
            fan();
            InstantiateBullet(0.15f, 0.6f);
            InstantiateBullet(-0.15f, 0.6f);
            InstantiateBullet(0, 0.6f);
            break;
        case 9:
            InstantiateBulletRotate(2.4f, 0.6f, 0);
            InstantiateBulletRotate(-2.4f, 0.6f, 0);
            Pair(1.283f, 1.117f, 0.083f);
            InstantiateBullet(0.08f, 0.6f);
            InstantiateBullet(-0.08f, 0.6f);
            break;
        case 10:
            Pair(2.486f, 2.314f, 0.086f);
            Pair(1.283f, 1.117f, 0.083f);
            InstantiateBullet(0.08f, 0.6f);
            InstantiateBullet(-0.08f, 0.6f);
            break;
        case 11:
            Pair(3.086f, 2.914f, 0.086f);
            Pair(1.882f, 1.718f, 0.082f);
            Pair(0.68f, 0.52f, 0.08f);
            break;
        case 12:
            // Three pairs of four and two straight shots make 14, the kMostPerVolley that is
            // prewarmed; a larger volley needs that constant raised with it.
            Pair(3.689f, 3.511f, 0.089f);
            Pair(2.486f, 2.314f, 0.086f);
            Pair(1.283f, 1.117f, 0.083f);
            InstantiateBullet(0.08f, 0.6f);
            InstantiateBullet(-0.08f, 0.6f);
            break;
        default:
            break;  // no such level: no volley
    }
}

}  // namespace pg
