/*
 * Finds clips by name on the current device and keeps stale handles from being used after a change
 * of device. Handles are cached twice, in the system's map and in each AudioClip; SetDevice clears
 * the map and takes a new generation, which makes each AudioClip ask again.
 */
#include "platform/audio/AudioSystem.h"

#include <atomic>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace pg {

namespace {
// Shared by every engine, on every thread, so a handle cached under one
// engine never passes for a handle of another.
uint32_t NextGeneration() {
    static std::atomic<uint32_t> counter{0};
    // The first value is 1, so an AudioClip's initial 0 matches no system and its first use looks
    // the clip up.
    return ++counter;
}
}  // namespace

AudioSystem::AudioSystem() : generation_(NextGeneration()) {}

void AudioSystem::SetDevice(AudioDevice* device) {
    if (device == device_) return;
    device_ = device;
    generation_ = NextGeneration();
    clips_.clear();
    // A pause outlasts the device it began on, so a new one has to be told.
    if (device_ && paused_) device_->SetPaused(true);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (device_) device_->SetPaused(paused);
}

ClipHandle AudioSystem::Clip(const std::string& name) {
    if (!device_ || name.empty()) return 0;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    ClipHandle h = 0;
    // Compressed where the clips ship that way (the web app), else as the
    // synthesiser renders them.
    std::string relative = "audio/" + name + ".ogg";
    auto path = Assets::Find(relative);
    // The assignment also leaves the .wav name in place for the warning below.
    if (!path) path = Assets::Find(relative = "audio/" + name + ".wav");
    if (path) {
        h = device_->LoadClip(*path);
        if (!h) DeviceLog().warn("audio: cannot load {}", EscapeForLog(*path));
    } else {
        DeviceLog().warn("audio: no clip {}", EscapeForLog(relative));
    }
    // A 0 is kept too, so a missing clip is searched for and logged once per device.
    clips_[name] = h;
    return h;
}

void AudioSystem::ReleaseGroup(GroupId group) {
    if (device_ && group > 0) device_->ReleaseGroup(group);
}

void AudioSystem::Update() {
    const uint64_t frame = Time::frameCount();
    if (frame == updatedFrame_) return;
    updatedFrame_ = frame;
    if (device_) device_->Update();
}

ClipHandle AudioClip::Handle() const {
    if (name_.empty() || !Engine::HasCurrent()) return 0;
    auto& audio = Engine::Current().Get<AudioSystem>();
    if (generation_ != audio.generation()) {
        handle_ = audio.Clip(name_);
        generation_ = audio.generation();
    }
    return handle_;
}

float AudioClip::length() const {
    const ClipHandle h = Handle();
    // A handle other than 0 means Handle() found a current engine, so Current() is only reached
    // with one.
    AudioDevice* d = h ? Engine::Current().Get<AudioSystem>().device() : nullptr;
    return d ? d->ClipLength(h) : 0.0f;
}

}  // namespace pg
