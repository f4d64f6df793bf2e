#include "levelplay/BossShot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "gamebase/SceneNames.h"
#include "levelplay/BulletBossControl.h"
#include "levelplay/BulletEnemy.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"

namespace pg {

namespace {

struct Dir {
    float x, y;
};

// Offsets from the muzzle, about 8 units long.
constexpr Dir kFan7[] = {{-4, -6.92f},  {-2.6f, -7.5f}, {-1.4f, -7.9f}, {0, -8},
                         {1.4f, -7.9f}, {2.6f, -7.5f},  {4, -6.92f}};
// Nine directions 40 degrees apart; mirrored (x negated) it gives the ring
// that lies between these.
constexpr Dir kRing9[] = {{-1.4f, -7.9f},  {-6.13f, -5.15f}, {-8, 0},
                          {-6.13f, 5.15f}, {-1.4f, 7.9f},    {4, -6.92f},
                          {7.5f, -2.73f},  {7.5f, 2.73f},    {4, 6.92f}};

// Muzzles, from the boss's position.
constexpr Dir kC{0, -1.7f}, kL{-0.92f, -1.55f}, kR{0.92f, -1.55f};
constexpr Dir kLl{-0.64f, -0.3f}, kRr{0.64f, -0.3f}, kCc{0, -1.16f};

// From the left around the bottom and up the right side.
constexpr Dir kSweep24[] = {
    {-7.9f, -1.4f},  {-7.5f, -2.6f},  {-6.9f, -4}, {-6.13f, -5.15f}, {-5.15f, -6.13f}, {-4, -6.92f},
    {-2.6f, -7.5f},  {-1.4f, -7.9f},  {0, -8},     {1.4f, -7.9f},    {2.6f, -7.5f},    {4, -6.92f},
    {5.15f, -6.13f}, {6.13f, -5.15f}, {6.9f, -4},  {7.5f, -2.6f},    {7.9f, -1.4f},    {8, 0},
    {7.9f, 1.4f},    {7.5f, 2.6f},    {6.9f, 4},   {6.13f, 5.15f},   {5.15f, 6.13f},   {4, 6.92f}};

// Around the bottom to the right and back. The way back is nudged by 0.01 or
// 0.001 so every point is distinct: a step finds its successor by the point.
constexpr Dir kSweep32[] = {{-7.9f, -1.4f},    {-7.5f, -2.6f},     {-6.9f, -4},
                            {-6.13f, -5.15f},  {-5.15f, -6.13f},   {-4, -6.92f},
                            {-2.6f, -7.5f},    {-1.4f, -7.9f},     {0, -8},
                            {1.4f, -7.9f},     {2.6f, -7.5f},      {4, -6.92f},
                            {5.15f, -6.13f},   {6.13f, -5.15f},    {6.9f, -4},
                            {7.5f, -2.6f},     {7.9f, -1.4f},      {7.51f, -2.61f},
                            {6.91f, -4.01f},   {6.131f, -5.151f},  {5.151f, -6.131f},
                            {4.01f, -6.921f},  {2.61f, -7.51f},    {1.41f, -7.91f},
                            {0.01f, -8.01f},   {-1.41f, -7.91f},   {-2.61f, -7.51f},
                            {-4.01f, -6.921f}, {-5.151f, -6.131f}, {-6.131f, -5.151f},
                            {-6.91f, -4.01f},  {-7.51f, -2.61f}};

// The index of (x, y) in the table by exact comparison, or -1.
int IndexOf(std::span<const Dir> table, float x, float y) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].x == x && table[i].y == y) return static_cast<int>(i);
    return -1;
}

}  // namespace

size_t BossShot::MostInFlight() const {
    // Bullets by pattern, 1 to 14.
    constexpr int kPerVolley[] = {7, 1, 24, 32, 21, 3, 4, 27, 15, 3, 7, 1, 7, 24};
    if (valueStypeGun < 1 || valueStypeGun > static_cast<int>(std::size(kPerVolley)) ||
        totalBullet < 1 || fireRate <= 0)
        return 0;
    const auto* proto = bulletPrefab ? bulletPrefab->GetComponent<BulletEnemy>() : nullptr;
    // The slowest a bullet of this gun flies, over the longest flight (the
    // straight shots' 10.5); a sweep is still placing bullets for its length.
    const float speed = std::max(0.5f, proto ? std::min(speedBullet, proto->speed) : speedBullet);
    const bool sweeps = valueStypeGun == 3 || valueStypeGun == 4 || valueStypeGun == 14;
    const float sweep = sweeps ? static_cast<float>(std::size(kSweep32)) * kSweepStep : 0;
    const int outlived = static_cast<int>(std::ceil((10.5f / speed + sweep) / fireRate)) + 1;
    const int volleys = std::min(totalBullet, outlived);
    return static_cast<size_t>(kPerVolley[valueStypeGun - 1] * volleys);
}

void BossShot::Update() {
    const float now = Time::time();
    if (now - lastShotTime > fireRate && countBullet < totalBullet) {
        // While the ship is down the gun holds its fire but keeps its clock.
        if (GameObject* ship = GameObject::Find(SceneNames::Player_ingame))
            Shoot(ship->transform.position());
        lastShotTime = now;
    }
}

void BossShot::Shoot(const glm::vec3& ship) {
    if (!Boss) return;
    const glm::vec3 b = Boss->transform.position();
    // The aimed shot from a muzzle: at the ship and on to twice that distance.
    auto aimFrom = [&](Dir m) {
        return Dir{2 * (ship.x - (b.x + m.x)), 2 * (ship.y - (b.y + m.y))};
    };
    auto fanFrom = [&](Dir m) {
        for (Dir d : kFan7) InstantiateBulletRotateMAX(m.x, m.y, d.x, d.y);
    };
    auto ringFrom = [&](Dir m, bool mirrored) {
        for (Dir d : kRing9) InstantiateBulletRotateMAX(m.x, m.y, mirrored ? -d.x : d.x, d.y);
    };
    auto aimedFrom = [&](Dir m) {
        const Dir a = aimFrom(m);
        InstantiateBulletRotateMAX(m.x, m.y, a.x, a.y);
    };

    switch (valueStypeGun) {
        case 1:
            for (Dir d : kFan7) InstantiateBulletRotate(d.x, d.y);
            break;
        case 2: {
            const Dir a = aimFrom({0, 0});
            InstantiateBulletRotate(a.x, a.y);
            break;
        }
        case 3:
            StartCoroutine(Wait(0, 0, kSweep24[0].x, kSweep24[0].y));
            CountVolley(false);
            return;
        case 4:
            StartCoroutine(Wait2(kSweep32[0].x, kSweep32[0].y));
            CountVolley(false);
            return;
        case 5:
            for (Dir m : {kC, kR, kL}) InstantiateBullet(m.x, m.y);
            ringFrom(kR, false);
            ringFrom(kL, false);
            break;
        case 6:
            for (Dir m : {kC, kL, kR}) aimedFrom(m);
            break;
        case 7:
            aimedFrom(kL);
            for (Dir d : {Dir{-2.6f, -7.5f}, Dir{2.6f, -7.5f}, Dir{0, -8}})
                InstantiateBulletRotateMAX(kC.x, kC.y, d.x, d.y);
            break;
        case 8: {
            // The first volley of a phase fires the other pair of rings, so
            // consecutive volleys fill each other's gaps.
            const bool first = countBullet == 0;
            ringFrom(kRr, first);
            ringFrom(kLl, first);
            ringFrom(kCc, !first);
            break;
        }
        case 9:
            fanFrom(kRr);
            fanFrom(kLl);
            aimedFrom(kCc);
            break;
        case 10:
            for (Dir m : {kCc, kLl, kRr}) aimedFrom(m);
            break;
        case 11:
            fanFrom(kC);
            break;
        case 12:
            aimedFrom(kC);
            break;
        case 13:
            // Each volley of the phase one unit per second faster.
            for (Dir d : kFan7)
                InstantiateBulletRotateMAXSPEED(speedBullet + static_cast<float>(countBullet), kC.x,
                                                kC.y, d.x, d.y);
            break;
        case 14:
            StartCoroutine(Wait(kC.x, kC.y, kSweep24[0].x, kSweep24[0].y));
            CountVolley(false);
            return;
        default:
            return;  // no such pattern: nothing fired, nothing counted
    }
    CountVolley(true);
}

void BossShot::CountVolley(bool endsPhase) {
    ++countBullet;
    if (endsPhase && countBullet >= totalBullet) ReportPhaseDone();
}

void BossShot::ReportPhaseDone() {
    if (GameObject* g = bulletBossControl.Get())
        if (auto* control = g->GetComponent<BulletBossControl>()) control->spawnedAll = true;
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

Routine BossShot::Wait(float a, float b, float x, float y) {
    co_await WaitForSeconds{kSweepStep};
    InstantiateBulletRotateMAX(a, b, x, y);
    const int i = IndexOf(kSweep24, x, y);
    if (i < 0) co_return;  // not a point of the sweep: one bullet and no report
    if (i + 1 < static_cast<int>(std::size(kSweep24))) {
        const Dir next = kSweep24[static_cast<size_t>(i) + 1];
        StartCoroutine(Wait(a, b, next.x, next.y));
    } else {
        ReportPhaseDone();
    }
}

Routine BossShot::Wait2(float x, float y) {
    co_await WaitForSeconds{kSweepStep};
    InstantiateBulletRotate(x, y);
    const int i = IndexOf(kSweep32, x, y);
    if (i < 0) co_return;
    if (i + 1 < static_cast<int>(std::size(kSweep32))) {
        const Dir next = kSweep32[static_cast<size_t>(i) + 1];
        StartCoroutine(Wait2(next.x, next.y));
    } else {
        ReportPhaseDone();
    }
}

}  // namespace pg
