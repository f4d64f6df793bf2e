#pragma once
// The base of the trigger colliders. A collider takes part in contacts while
// it is active and enabled; every time it joins it gets a fresh registration
// id, so leaving and coming back (recycled and respawned, even within one
// step) always counts as a new contact.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/physics/Shape2D.h"

namespace pg {

class Collider2D : public Behaviour {
  public:
    glm::vec2 offset{0, 0};
    // Kept for scene data; every collider here behaves as a trigger.
    bool isTrigger = true;
    // Its layer by name (the engine's layer matrix says which meet); none is
    // the default layer, which meets every layer.
    std::string layer;

    Collider2D() = default;
    // Copies take the fields only: registration belongs to the instance.
    Collider2D(const Collider2D& o)
        : Behaviour(o), offset(o.offset), isTrigger(o.isTrigger), layer(o.layer) {}
    Collider2D& operator=(const Collider2D& o) {
        Behaviour::operator=(o);
        offset = o.offset;
        isTrigger = o.isTrigger;
        layer = o.layer;
        return *this;
    }
    ~Collider2D() override;

    void Fields(FieldVisitor& v) override {
        v("offset", offset);
        v("isTrigger", isTrigger);
        v("layer", layer);
    }
    void OnEnable() final;
    void OnDisable() final;

    // The shape at the object's current place, rotation and scale.
    virtual Shape2D WorldShape() const = 0;
    bool OverlapPoint(glm::vec2 point) const { return WorldShape().Contains(point); }

    // Counts the times the object left play with this collider on; pointer
    // capture uses it to notice a recycle and respawn between two frames.
    uint32_t TimesLeftPlay() const { return leftPlay_; }

  protected:
    // The collider's offset in world space.
    glm::vec2 WorldCentre() const;

  private:
    friend class PhysicsWorld;
    uint32_t registration_ = 0;
    uint32_t entry_ = 0;  // its place in the world's list while registered
    uint32_t leftPlay_ = 0;
};

}  // namespace pg
