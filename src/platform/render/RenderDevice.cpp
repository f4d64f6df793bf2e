#include "platform/render/RenderDevice.h"

#include <atomic>

namespace pg {
namespace {
std::atomic<uint64_t> nextSerial{1};
OffscreenDeviceFactory offscreenFactory = nullptr;
}  // namespace

RenderDevice::RenderDevice() : serial_(nextSerial++) {}

void SetOffscreenDeviceFactory(OffscreenDeviceFactory factory) {
    offscreenFactory = factory;
}

std::unique_ptr<RenderDevice> CreateOffscreenDevice(int width, int height) {
    return offscreenFactory ? offscreenFactory(width, height) : nullptr;
}

}  // namespace pg
