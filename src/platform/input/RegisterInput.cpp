#include "platform/core/TypeRegistry.h"

namespace pg {

// The input behaviour types the data loader can create.
void RegisterInputTypes() {}

}  // namespace pg
