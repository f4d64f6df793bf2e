#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Drawables.h"

namespace pg {

// Draws one sprite at its object's position, rotation and scale. Drawing
// order: sortingOrder first (higher in front), then z (lower z in front).
class SpriteRenderer : public Behaviour {
  public:
    std::string sprite;
    glm::vec4 color{1, 1, 1, 1};
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // World units before the object's scale; {0, 0} takes the sprite's own
    // size at 100 SVG pixels per unit.
    glm::vec2 size{0, 0};
    // An overlay on the parent object's sprite (a soft nebula on a backdrop
    // tile): while it is drawn exactly over it, at the same place, size and
    // colour, the two are drawn as one picture composed ahead, in the
    // parent's place in the drawing order.
    bool composeOntoParent = false;

    SpriteRenderer() = default;
    // A copy has room for a long sprite name, so an animation that switches
    // frames allocates nothing on the copy's first play.
    SpriteRenderer(const SpriteRenderer& o) : Behaviour(o) {
        sprite.reserve(kNameRoom);
        *this = o;
    }
    SpriteRenderer& operator=(const SpriteRenderer&) = default;

    void Fields(FieldVisitor& v) override {
        v("sprite", sprite);
        v("color", color);
        v("sortingOrder", sortingOrder);
        v("flipX", flipX);
        v("flipY", flipY);
        v("size", size);
        v("composeOntoParent", composeOntoParent);
    }
    void OnLoaded() override;
    void OnEnable() override;
    void OnDisable() override;

    // The drawn size in world units before the object's scale, and after it.
    glm::vec2 WorldSize() const;
    glm::vec2 DrawnSize() const;

    Unshared<DrawRegistration> registration;
    Unshared<LookTint> look;

  private:
    static constexpr size_t kNameRoom = 40;
};

}  // namespace pg
