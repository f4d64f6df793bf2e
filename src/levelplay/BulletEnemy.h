#pragma once
// An enemy bullet: the formation's eggs and the bosses' shots. It flies in a
// straight line from startPosition to targetPosition at `speed`, leaves play
// on the target or outside the field, and destroys the ship it touches
// unless the shield takes the hit.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class GameManagerBehavior;

class BulletEnemy : public Behaviour {
  public:
    float speed = 5;  // world units per second; set by the shooter
    glm::vec3 startPosition{0, 0, 0};
    glm::vec3 targetPosition{0, 0, 0};
    Ref<GameObject> EF_PlayerDie;  // the ship's explosion

    void Fields(FieldVisitor& v) override {
        v("speed", speed);
        v("startPosition", startPosition);
        v("targetPosition", targetPosition);
        v("EF_PlayerDie", EF_PlayerDie);
    }
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

  private:
    float distance = 0;
    float startTime = 0;
    Ref<GameManagerBehavior> gameManager;
};

}  // namespace pg
