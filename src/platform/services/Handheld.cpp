#include "platform/services/Handheld.h"

#include "platform/core/Log.h"

namespace pg {

void Handheld::Vibrate() {
    ++Engine::Current().Get<Handheld>().vibrations;
    DeviceLog().debug("device: vibrate");
}

}  // namespace pg
