#pragma once
// A pick-up as the level drops it: it flies in a straight line from
// startPosition to targetPosition (written by its spawner, the chickens'
// house) and is recycled once it falls off the playfield uncaught. What it
// does to the ship that touches it belongs to the ship's side
// (player/MoveItem), which derives from this.
#include <cstddef>
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class FallingItem : public Behaviour {
  public:
    glm::vec3 startPosition{0, 0, 0};
    glm::vec3 targetPosition{0, 0, 0};
    float distance = 0;
    float startTime = 0;
    float speed = 1;              // units per second (scene data)
    Ref<GameObject> EF_TakeItem;  // spawned at the ship on a pick-up

    void Start() override;
    void Update() override;

    // Makes `count` of `item` ahead of play, and as many more of its
    // pick-up effect.
    static void Prewarm(GameObject* item, size_t count);
};

}  // namespace pg
