#include "platform/core/TypeRegistry.h"

namespace pg {

// The render behaviour types the data loader can create.
void RegisterRenderTypes() {}

}  // namespace pg
