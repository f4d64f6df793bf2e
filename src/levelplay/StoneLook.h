#pragma once
// Gives each stone its own look: one of several shapes, a size and a spin
// drawn from the flourish stream each time the stone comes into play. It
// sits on a cosmetic child next to the stone's "Body" and stands in for the
// body's sprite (hidden by a look tint, never a field), copying the body's
// colour so the red hit flash still shows. Play only ever sees the body.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class SpriteRenderer;

class StoneLook : public Behaviour {
  public:
    std::vector<std::string> sprites;  // one picked per appearance
    glm::vec2 scale{0.85f, 1.2f};      // of the body's size
    glm::vec2 spin{20, 120};           // degrees per second, either way

    void Fields(FieldVisitor& v) override {
        v("sprites", sprites);
        v("scale", scale);
        v("spin", spin);
    }
    void OnLoaded() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    Unshared<Ref<SpriteRenderer>> body;
    Unshared<Ref<SpriteRenderer>> look;
    Unshared<float> turning;
};

}  // namespace pg
