#pragma once
// What the engine needs from a sound output. Voices play on channel groups;
// a voice's loudness is its own volume times its group's, so a group's
// volume change reaches everything playing on it. Long music clips use the
// same path as effects.
#include <cstdint>
#include <string>

namespace pg {

using ClipHandle = int32_t;  // 0: no clip
using VoiceId = uint64_t;    // 0: no voice
using GroupId = int32_t;     // chosen by the caller, > 0

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Loads a WAV file once; the same path gives the same handle. 0 when it
    // cannot be read.
    virtual ClipHandle LoadClip(const std::string& path) = 0;
    virtual float ClipLength(ClipHandle clip) const = 0;  // seconds

    // Starts a clip; 0 when it cannot (no such clip, every channel busy with
    // a loop).
    virtual VoiceId Play(ClipHandle clip, GroupId group, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopGroup(GroupId group) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsGroupPlaying(GroupId group) const = 0;
    // A voice set to loop while it plays carries on from where it is.
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetGroupVolume(GroupId group, float volume) = 0;
    // Forgets a group's volume once no source uses it (stops its voices).
    virtual void ReleaseGroup(GroupId group) = 0;
    // Pauses and resumes everything (the app losing focus).
    virtual void SetPaused(bool paused) = 0;
    // Once a frame, for devices that keep voices going by polling.
    virtual void Update() {}
};

}  // namespace pg
