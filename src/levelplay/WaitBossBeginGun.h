#pragma once
// Holds the boss's guns back while it flies in: four seconds after the boss
// comes into play it switches shotBoss (the object above its phases) on.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class WaitBossBeginGun : public Behaviour {
  public:
    static constexpr float kDelay = 4;

    Ref<GameObject> shotBoss;

    void Fields(FieldVisitor& v) override { v("shotBoss", shotBoss); }
    void Start() override;

  private:
    Routine BeginGun();
};

}  // namespace pg
