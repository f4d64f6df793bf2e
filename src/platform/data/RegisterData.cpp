#include "platform/core/TypeRegistry.h"

namespace pg {

// The data layer adds no behaviour types of its own: it builds the objects of
// every other folder's types.
void RegisterDataTypes() {}

}  // namespace pg
