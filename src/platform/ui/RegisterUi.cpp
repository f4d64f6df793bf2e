#include "platform/core/TypeRegistry.h"

namespace pg {

// The ui behaviour types the data loader can create.
void RegisterUiTypes() {}

}  // namespace pg
