#pragma once
#include "platform/physics/Collider2D.h"

namespace pg {

// A circle around the object (plus offset); the radius grows with the larger
// of the object's world scales, so a scaled sprite keeps a round hit area.
class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

    void Fields(FieldVisitor& v) override {
        Collider2D::Fields(v);
        v("radius", radius);
    }
    Shape2D WorldShape() const override;
};

}  // namespace pg
