#include "platform/physics/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace pg {

Collider2D::~Collider2D() {
    // Objects are disabled before they are freed; this only guards a collider
    // torn down some other way from leaving a dangling registration.
    if (registration_ && Engine::HasCurrent())
        if (auto* world = Engine::Current().TryGet<PhysicsWorld>()) world->Remove(this);
}

void Collider2D::OnEnable() {
    Engine::Current().Get<PhysicsWorld>().Add(this);
}

void Collider2D::OnDisable() {
    if (gameObject() && !gameObject()->activeInHierarchy()) ++leftPlay_;
    if (auto* world = Engine::Current().TryGet<PhysicsWorld>()) world->Remove(this);
}

glm::vec2 Collider2D::WorldCentre() const {
    const Transform& t = transform();
    if (offset == glm::vec2{0, 0}) return glm::vec2(t.position());
    return glm::vec2(t.TransformPoint({offset.x, offset.y, 0}));
}

}  // namespace pg
