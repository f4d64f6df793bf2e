#pragma once
// Where sound goes: the back end's device (set by the Runtime; null keeps the
// game silent, and sources then do nothing), clips by name, and the channel
// groups that audio sources own.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace pg {

class AudioSystem : public EngineService {
  public:
    AudioSystem();

    // The device must outlive its use here: set null before destroying it.
    void SetDevice(AudioDevice* device);
    AudioDevice* device() const { return device_; }
    // Changes with every SetDevice, so handles cached for an old device are
    // looked up again.
    uint32_t generation() const { return generation_; }

    // Pauses everything, e.g. while the window has lost focus.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // The clip audio/<name>.wav on the current device, loaded once; 0 when
    // silent or missing (logged once).
    ClipHandle Clip(const std::string& name);

    GroupId NewGroup() { return nextGroup_++; }
    void ReleaseGroup(GroupId group);

    // Lets the device keep its voices going; runs at most once a frame
    // however many callers there are.
    void Update();

  private:
    AudioDevice* device_ = nullptr;  // not owned: the back end's
    uint32_t generation_;
    std::unordered_map<std::string, ClipHandle> clips_;
    GroupId nextGroup_ = 1;
    bool paused_ = false;
    uint64_t updatedFrame_ = UINT64_MAX;
};

// A clip by name (audio/<name>.wav), found on the current device when used.
class AudioClip {
  public:
    AudioClip() = default;
    explicit AudioClip(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    // 0 when silent or missing.
    ClipHandle Handle() const;
    float length() const;  // seconds; 0 when silent or missing

  private:
    std::string name_;
    mutable ClipHandle handle_ = 0;
    mutable uint32_t generation_ = 0;  // of the AudioSystem handle_ came from
};

}  // namespace pg
