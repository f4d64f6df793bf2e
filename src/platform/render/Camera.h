#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Screen.h"

namespace pg {

// The orthographic camera: a fixed world width of 7.2 units centred on its
// object; the screen decides the visible height.
class Camera : public Behaviour {
  public:
    glm::vec4 backgroundColor{0.02f, 0.02f, 0.08f, 1};

    void Fields(FieldVisitor& v) override { v("backgroundColor", backgroundColor); }
    void OnEnable() override;
    void OnDisable() override;

    // Window pixel (origin bottom-left) to world; z is kept.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    float HalfHeight() const;

    // The first enabled camera, or null.
    static Camera* main();
};

// The screen of the running engine.
ScreenState& CurrentScreen();

}  // namespace pg
