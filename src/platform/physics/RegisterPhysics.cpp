#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pg {

// The physics behaviour types the data loader can create.
void RegisterPhysicsTypes() {
    Types::Register<CircleCollider2D>("CircleCollider2D");
    Types::Register<BoxCollider2D>("BoxCollider2D");
    Types::Register<Rigidbody2D>("Rigidbody2D");
}

}  // namespace pg
