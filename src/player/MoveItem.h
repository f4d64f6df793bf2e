#pragma once
// A falling pick-up: flies in a straight line from startPosition to
// targetPosition (written by its spawner) and acts on the ship that touches
// it by valueItem: 0..2 mount a gun style, 3 raises the gun level, 4 starts
// power mode; other values only show the pick-up.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class MoveItem : public Behaviour {
  public:
    glm::vec3 startPosition{0, 0, 0};
    glm::vec3 targetPosition{0, 0, 0};
    float distance = 0;
    float startTime = 0;
    float speed = 1;  // units per second (scene data)
    int valueItem = 0;
    Ref<GameObject> EF_TakeItem;  // spawned at the ship on a pick-up

    void Fields(FieldVisitor& v) override {
        v("startPosition", startPosition);
        v("targetPosition", targetPosition);
        v("distance", distance);
        v("startTime", startTime);
        v("speed", speed);
        v("valueItem", valueItem);
        v("EF_TakeItem", EF_TakeItem);
    }
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Makes `count` of `item` ahead of play, and as many more of its
    // pick-up effect.
    static void Prewarm(GameObject* item, size_t count);
};

}  // namespace pg
