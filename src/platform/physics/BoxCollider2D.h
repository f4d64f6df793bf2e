#pragma once
#include "platform/physics/Collider2D.h"

namespace pg {

// A box turned with the object and stretched by its world scale. Under a
// parent that is both scaled unevenly and turned, the box stays a rectangle
// (the skew such a parent would give is not modelled).
class BoxCollider2D : public Collider2D {
  public:
    glm::vec2 size{1, 1};

    void Fields(FieldVisitor& v) override {
        Collider2D::Fields(v);
        v("size", size);
    }
    Shape2D WorldShape() const override;
};

}  // namespace pg
