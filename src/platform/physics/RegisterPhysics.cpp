#include "platform/core/TypeRegistry.h"

namespace pg {

// The physics behaviour types the data loader can create.
void RegisterPhysicsTypes() {}

}  // namespace pg
