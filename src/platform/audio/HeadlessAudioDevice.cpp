/*
 * Keeps a list of voices that is brought up to date only when somebody looks at it or changes it.
 * LoadClip turns a path into a handle and Play turns a handle into a voice. The calls that read or
 * alter voices go through Sync first, which adds the elapsed time and drops what has ended. Sync
 * therefore runs from const queries too, on mutable state, and even a question such as IsPlaying
 * can remove voices.
 */
#include "platform/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/Wav.h"

namespace pg {

HeadlessAudioDevice::HeadlessAudioDevice(Clock clock, int channels)
    : clock_(std::move(clock)), channels_(std::max(1, channels)) {
    // The clock may start at any value, so the first Sync must measure from here and not from
    // zero.
    lastSync_ = Now();
    voices_.reserve(static_cast<size_t>(channels_));
}

ClipHandle HeadlessAudioDevice::LoadClip(const std::string& path) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].path == path) return static_cast<ClipHandle>(i + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::ostringstream ss;
    ss << in.rdbuf();
    const auto info = ReadWavInfo(ss.str());
    if (!info) return 0;
    // Handles are the index plus one, which leaves 0 free to mean failure. Clips are never
    // removed, so a handle stays good for the device's lifetime.
    clips_.push_back({path, std::filesystem::path(path).stem().string(), info->Seconds()});
    return static_cast<ClipHandle>(clips_.size());
}

const HeadlessAudioDevice::Clip* HeadlessAudioDevice::FindClip(ClipHandle clip) const {
    return clip > 0 && static_cast<size_t>(clip) <= clips_.size()
               ? &clips_[static_cast<size_t>(clip) - 1]
               : nullptr;
}

float HeadlessAudioDevice::ClipLength(ClipHandle clip) const {
    const Clip* c = FindClip(clip);
    return c ? static_cast<float>(c->length) : 0.0f;
}

void HeadlessAudioDevice::Sync() const {
    const double now = Now();
    const double dt = now - lastSync_;
    // Moved on even while paused, so the paused time is thrown away and not added in one jump on
    // resuming.
    lastSync_ = now;
    if (paused_ || dt <= 0) return;
    for (Voice& v : voices_) {
        v.position += dt;
        // A loop of 2 seconds at position 4.5 wraps to 0.5, however many passes one step covers.
        if (v.loop && v.length > 0) v.position = std::fmod(v.position, v.length);
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.length; });
}

VoiceId HeadlessAudioDevice::Play(ClipHandle clip, GroupId group, float volume, bool loop) {
    const Clip* c = FindClip(clip);
    if (!c) return 0;
    // Voices that have ended by now must free their places before the channels are counted.
    Sync();
    if (static_cast<int>(voices_.size()) >= channels_) {
        // Full: the oldest sound that will end anyway makes room.
        auto oldest =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        // New voices go to the back, so the first one found without a loop is the oldest. When all
        // of them loop, the new sound is refused.
        if (oldest == voices_.end()) return 0;
        voices_.erase(oldest);
    }
    Voice v;
    v.id = nextVoice_++;
    v.clip = c->name;
    v.group = group;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    v.length = c->length;
    voices_.push_back(v);
    if (recording_) played_.push_back({c->name, group, v.volume, loop, Now()});
    return v.id;
}

void HeadlessAudioDevice::Stop(VoiceId voice) {
    Sync();
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void HeadlessAudioDevice::StopGroup(GroupId group) {
    Sync();
    std::erase_if(voices_, [group](const Voice& v) { return v.group == group; });
}

const std::vector<HeadlessAudioDevice::Voice>& HeadlessAudioDevice::Voices() const {
    Sync();
    return voices_;
}

// The pointer leads into voices_, so it holds only until the next call that syncs or starts a
// voice.
const HeadlessAudioDevice::Voice* HeadlessAudioDevice::FindVoice(VoiceId voice) const {
    if (voice == 0) return nullptr;
    for (const Voice& v : Voices())
        if (v.id == voice) return &v;
    return nullptr;
}

bool HeadlessAudioDevice::IsPlaying(VoiceId voice) const {
    return FindVoice(voice) != nullptr;
}

bool HeadlessAudioDevice::IsGroupPlaying(GroupId group) const {
    for (const Voice& v : Voices())
        if (v.group == group) return true;
    return false;
}

void HeadlessAudioDevice::SetLoop(VoiceId voice, bool loop) {
    // The time up to now is counted under the old loop setting; otherwise a pass that is already
    // over could be wrapped and go on.
    Sync();
    for (Voice& v : voices_)
        if (v.id == voice) v.loop = loop;
}

void HeadlessAudioDevice::SetGroupVolume(GroupId group, float volume) {
    groupVolume_[group] = std::clamp(volume, 0.0f, 1.0f);
}

float HeadlessAudioDevice::GroupVolume(GroupId group) const {
    auto it = groupVolume_.find(group);
    return it == groupVolume_.end() ? 1.0f : it->second;
}

float HeadlessAudioDevice::Loudness(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v ? v->volume * GroupVolume(v->group) : 0.0f;
}

void HeadlessAudioDevice::ReleaseGroup(GroupId group) {
    StopGroup(group);
    groupVolume_.erase(group);
}

void HeadlessAudioDevice::SetPaused(bool paused) {
    // Settles the time under the old state before the flag changes, so the stretch before a pause
    // still counts.
    Sync();
    paused_ = paused;
}

}  // namespace pg
