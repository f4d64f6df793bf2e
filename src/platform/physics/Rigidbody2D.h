#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace pg {

// Velocity plus gravity, moved by the physics step before contacts are found.
// There are no collisions: bodies only carry their object. A kinematic body
// keeps its velocity but feels no gravity.
class Rigidbody2D : public Behaviour {
  public:
    static constexpr float kGravity = -9.81f;

    glm::vec2 velocity{0, 0};
    float gravityScale = 1;
    bool isKinematic = false;

    void Fields(FieldVisitor& v) override {
        v("velocity", velocity);
        v("gravityScale", gravityScale);
        v("isKinematic", isKinematic);
    }
    void OnEnable() final;
    void OnDisable() final;

    // One step of dt seconds: velocity first, then position (semi-implicit).
    void Integrate(float dt);
};

}  // namespace pg
