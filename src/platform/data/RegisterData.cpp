#include "platform/core/TypeRegistry.h"

namespace pg {

// The data behaviour types the data loader can create.
void RegisterDataTypes() {}

}  // namespace pg
