#pragma once
// Plays clips on its object. Each source owns a channel group: its volume
// and mute act on everything it plays, and Stop ends its one-shots too.
// A source that is switched off, or whose object is, plays nothing.
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Behaviour.h"

namespace pg {

class AudioSource : public Behaviour {
  public:
    std::string clip;  // name below audio/, without ".wav"
    bool loop = false;
    float volume = 1;  // 0..1
    bool playOnAwake = true;
    bool mute = false;

    void Fields(FieldVisitor& v) override;
    void Methods(MethodTable& m) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts `clip` from its beginning; one-shots carry on.
    void Play();
    // Ends the clip and every one-shot of this source.
    void Stop();
    // Ends the clip alone; one-shots carry on.
    void StopClip();
    // Plays a clip once over whatever this source plays.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
    // The clip or a one-shot is sounding.
    bool isPlaying() const;
    // Changing the clip stops the one that plays.
    void SetClip(const std::string& clipName);
    void SetClip(const AudioClip& c) { SetClip(c.name()); }
    // The fields can be written directly too; these apply at once instead of
    // at the source's next update.
    void SetVolume(float v);
    void SetMute(bool m);
    void SetLoop(bool l);

  private:
    // The voices of this instance: a copy starts without any, a pool reset
    // keeps the instance's own group.
    struct Voices {
        GroupId group = 0;
        VoiceId main = 0;
        std::string mainClip;
        uint32_t generation = 0;  // of the AudioSystem the ids belong to
        float appliedVolume = -1;
        bool appliedLoop = false;
    };
    struct Own {
        Voices v;
        Own() = default;
        Own(const Own&) {}
        Own& operator=(const Own&) { return *this; }
    };

    AudioDevice* Device();
    GroupId Group();
    void PushVolume(AudioDevice& d, bool force);
    void OneShot(ClipHandle h, float volumeScale);
    void PlayOneShotByName(const std::string& clipName) { PlayOneShot(clipName, 1); }

    Own own_;
};

}  // namespace pg
