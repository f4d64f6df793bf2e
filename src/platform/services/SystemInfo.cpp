/*
 * Makes the device identifier on first request through KeptRandomHex, then answers from the copy
 * held in the engine's service.
 */
#include "platform/services/SystemInfo.h"

#include "platform/services/Application.h"
#include "platform/services/KeptRandom.h"

namespace pg {

const std::string& SystemInfo::DeviceUniqueIdentifier() {
    SystemInfo& info = Engine::Current().Get<SystemInfo>();
    if (info.id_.empty())
        info.id_ = KeptRandomHex(Application::SaveFolder(), kFileName, 32, "identifier");
    return info.id_;
}

}  // namespace pg
