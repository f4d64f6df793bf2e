#pragma once
// A homing bullet: it chases the ship for `timeDieBullet` seconds, nose
// first, and destroys it on contact unless the shield takes the hit.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class GameManagerBehavior;

class BulletDuoiPlayer : public Behaviour {
  public:
    glm::vec3 endPosition{0, 0, 0};  // the ship, renewed every frame
    float speed = 3;
    float timeDieBullet = 0;  // lifetime in seconds
    Ref<GameObject> EF_PlayerDie;

    void Fields(FieldVisitor& v) override {
        v("endPosition", endPosition);
        v("speed", speed);
        v("timeDieBullet", timeDieBullet);
        v("EF_PlayerDie", EF_PlayerDie);
    }
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

  private:
    float timeCount = 0;
    Ref<GameManagerBehavior> gameManager;
};

}  // namespace pg
