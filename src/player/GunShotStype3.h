#pragma once
// Gun style 3, the heavy gun: at most three bullets, a centre one and from
// level 3 two angled side ones; it grows stronger by changing the kind of
// bullet (one of four templates) rather than by firing more.
#include <vector>

#include "player/GunShot.h"

namespace pg {

class GunShotStype3 : public GunShot {
  public:
    // Element k is bullet kind k, 0 to 3.
    std::vector<Ref<GameObject>> bulletPrefab;

    void Fields(FieldVisitor& v) override { GunFields(v, bulletPrefab); }
    void PrewarmBullets() override;

  protected:
    void Shoot(int level) override;
    int Stype() const override { return 3; }

  private:
    // A straight bullet of kind `bullet`: muzzle y above the ship, target x across.
    void InstantiateBullet(float x, float y, int bullet);
    // An angled one: muzzle z across and y up, target x across.
    void InstantiateBulletRotate(float x, float y, float z, int bullet);
    GameObject* Kind(int bullet) const;
};

}  // namespace pg
