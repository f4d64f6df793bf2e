#include "platform/anim/Animator.h"
#include "platform/core/TypeRegistry.h"

namespace pg {

// The anim behaviour types the data loader can create.
void RegisterAnimTypes() {
    Types::Register<Animator>("Animator");
}

}  // namespace pg
