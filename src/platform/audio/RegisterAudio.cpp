#include "platform/core/TypeRegistry.h"

namespace pg {

// The audio behaviour types the data loader can create.
void RegisterAudioTypes() {}

}  // namespace pg
