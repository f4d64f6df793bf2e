#include "platform/core/TypeRegistry.h"

namespace pg {

// The input behaviour types the data loader can create: none yet, input is
// an engine service that game code reads through Input's static helpers.
void RegisterInputTypes() {}

}  // namespace pg
