#pragma once
// Facts about the device the game runs on. The desktop has no hardware
// identifier to offer, so the device's unique identifier is made once, at
// random, and kept in the save folder beside the saved store (not in it, so
// clearing the store keeps it). Without a save folder it lasts the run.
#include <string>

#include "platform/core/Engine.h"

namespace pg {

class SystemInfo : public EngineService {
  public:
    // 32 lower-case hex digits, the same on every launch that shares the
    // save folder.
    static const std::string& DeviceUniqueIdentifier();

    static constexpr const char* kFileName = "device-id";

  private:
    std::string id_;
};

}  // namespace pg
