/*
 * Bodies enlist with the physics world while enabled; integrating one moves its object through the
 * transform and leaves z as it was.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace pg {

void Rigidbody2D::OnEnable() {
    Engine::Current().Get<PhysicsWorld>().AddBody(this);
}

void Rigidbody2D::OnDisable() {
    // TryGet lets a body be disabled when the engine has no physics world.
    if (auto* world = Engine::Current().TryGet<PhysicsWorld>()) world->RemoveBody(this);
}

void Rigidbody2D::Integrate(float dt) {
    if (!isKinematic) velocity.y += kGravity * gravityScale * dt;
    if (velocity == glm::vec2{0, 0}) return;
    Transform& t = transform();
    const glm::vec3 p = t.position();
    t.SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
}

}  // namespace pg
