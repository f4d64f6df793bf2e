#pragma once
// Scrolls a background layer towards endPosition and jumps it back to
// startPotion on arrival, so a pair of tiles makes an endless sky.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace pg {

class MapMove : public Behaviour {
  public:
    glm::vec3 startPotion{0, 0, 0};  // where the layer jumps back to
    glm::vec3 endPosition{0, 0, 0};  // where it scrolls to
    float speed = 0;                 // world units per second

    void Fields(FieldVisitor& v) override {
        v("startPotion", startPotion);
        v("endPosition", endPosition);
        v("speed", speed);
    }
    void Update() override;
};

}  // namespace pg
