#pragma once
// A sound output that plays nothing: it keeps time for every voice from the
// clip lengths in the WAV headers and records what was started, so tests and
// headless runs see the same playing/stopped states a real device would.
// Channels are limited and reused as on the SDL device.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace pg {

class HeadlessAudioDevice : public AudioDevice {
  public:
    using Clock = std::function<double()>;  // seconds

    // Without a clock, time moves only through Advance.
    explicit HeadlessAudioDevice(Clock clock = {}, int channels = 32);

    ClipHandle LoadClip(const std::string& path) override;
    float ClipLength(ClipHandle clip) const override;
    VoiceId Play(ClipHandle clip, GroupId group, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopGroup(GroupId group) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsGroupPlaying(GroupId group) const override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetGroupVolume(GroupId group, float volume) override;
    void ReleaseGroup(GroupId group) override;
    void SetPaused(bool paused) override;

    void Advance(double seconds) { manualTime_ += seconds; }

    struct Voice {
        VoiceId id = 0;
        std::string_view clip;  // file name without folder and ".wav"
        GroupId group = 0;
        float volume = 1;  // the voice's own, before the group's
        bool loop = false;
        double position = 0;  // seconds into the clip
        double length = 0;
    };
    struct Record {
        std::string_view clip;
        GroupId group = 0;
        float volume = 1;
        bool loop = false;
        double time = 0;
    };
    // The voices sounding now, oldest first.
    const std::vector<Voice>& Voices() const;
    const Voice* FindVoice(VoiceId voice) const;
    // Voice volume times group volume; 0 when the voice has ended.
    float Loudness(VoiceId voice) const;
    float GroupVolume(GroupId group) const;
    bool paused() const { return paused_; }
    // Every start, in order, while recording (the default). A long
    // headless run turns it off, so its memory stays flat.
    const std::vector<Record>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    void SetRecording(bool on) { recording_ = on; }

  private:
    struct Clip {
        std::string path;
        std::string name;
        double length = 0;
    };

    double Now() const { return clock_ ? clock_() : manualTime_; }
    // Moves every voice on to the current time, dropping those that ended.
    void Sync() const;
    const Clip* FindClip(ClipHandle clip) const;

    Clock clock_;
    int channels_;
    double manualTime_ = 0;
    mutable double lastSync_ = 0;
    mutable std::vector<Voice> voices_;
    std::deque<Clip> clips_;  // never moved, so names can be viewed
    std::unordered_map<GroupId, float> groupVolume_;
    std::vector<Record> played_;
    VoiceId nextVoice_ = 1;
    bool paused_ = false;
    bool recording_ = true;
};

}  // namespace pg
