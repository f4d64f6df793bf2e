#pragma once
// Gun style 2, the stream: straight bullets only, five at most, fired faster
// as the gun level rises; the level sets the rate before each volley.
#include "player/GunShot.h"

namespace pg {

class GunShotStype2 : public GunShot {
  public:
    Ref<GameObject> bulletPrefab;

    void Fields(FieldVisitor& v) override { GunFields(v, bulletPrefab); }
    void PrewarmBullets() override;

  protected:
    void Shoot(int level) override;
    int Stype() const override { return 2; }

  private:
    // A straight bullet: muzzle (x, y) from the ship, target x across.
    void InstantiateBullet(float x, float y);
};

}  // namespace pg
