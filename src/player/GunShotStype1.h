#pragma once
// Gun style 1, the fan: its volleys spread into more and more angled shots
// as the gun level rises, at the rate the scene gives it.
#include "player/GunShot.h"

namespace pg {

class GunShotStype1 : public GunShot {
  public:
    Ref<GameObject> bulletPrefab;

    void Fields(FieldVisitor& v) override { GunFields(v, bulletPrefab); }
    void PrewarmBullets() override { Prewarm(bulletPrefab.Get(), kMostPerVolley, fireRate); }

  protected:
    void Shoot(int level) override;
    int Stype() const override { return 1; }

  private:
    static constexpr int kMostPerVolley = 14;  // level 12: three pairs a side and a twin

    // A straight bullet: muzzle (x, y + 0.1) from the ship, target x across.
    void InstantiateBullet(float x, float y);
    // An angled bullet: muzzle z across and y + 0.1 up, target x across.
    void InstantiateBulletRotate(float x, float y, float z);
    // Two parallel shots to each side, muzzles m right and m left of the centre.
    void Pair(float a, float b, float m);
};

}  // namespace pg
