#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"

namespace pg {

// The audio behaviour types the data loader can create.
void RegisterAudioTypes() {
    Types::Register<AudioSource>("AudioSource");
}

}  // namespace pg
