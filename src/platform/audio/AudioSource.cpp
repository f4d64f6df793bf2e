/*
 * Plays a main clip and one-shots on a channel group that the source takes when it first needs
 * one. Volume and mute act on the group, while a voice carries only its own scale. Voice ids are
 * used only after a check of the AudioSystem's generation, because ids from an earlier device mean
 * nothing to the current one. Update compares the public fields with what was last applied, so
 * values written straight into them take effect at its next run.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace pg {

namespace {
AudioSystem& Audio() {
    return Engine::Current().Get<AudioSystem>();
}
}  // namespace

void AudioSource::Fields(FieldVisitor& v) {
    v("clip", clip);
    v("loop", loop);
    v("volume", volume);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
}

void AudioSource::Methods(MethodTable& m) {
    m.Add("Play", &AudioSource::Play);
    m.Add("Stop", &AudioSource::Stop);
    m.Add("PlayOneShot", &AudioSource::PlayOneShotByName);
}

// The device, with ids from an earlier device forgotten.
AudioDevice* AudioSource::Device() {
    AudioSystem& audio = Audio();
    Voices& v = own_.v;
    if (v.generation != audio.generation()) {
        v.main = 0;
        v.mainClip.clear();
        // Lies outside the 0 to 1 range of real targets, so the next PushVolume sends the volume
        // to the new device.
        v.appliedVolume = -1;
        v.generation = audio.generation();
    }
    return audio.device();
}

GroupId AudioSource::Group() {
    if (own_.v.group == 0) own_.v.group = Audio().NewGroup();
    return own_.v.group;
}

void AudioSource::PushVolume(AudioDevice& d, bool force) {
    const float target = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (!force && target == own_.v.appliedVolume) return;
    d.SetGroupVolume(Group(), target);
    own_.v.appliedVolume = target;
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    if (own_.v.group != 0) Audio().ReleaseGroup(own_.v.group);
    own_.v.group = 0;
}

void AudioSource::Update() {
    // Comes before the IsPlaying query, so the device has had its turn this frame; further sources
    // calling it in the same frame cost nothing.
    Audio().Update();
    AudioDevice* d = Device();
    if (!d) return;
    Voices& v = own_.v;
    if (v.group != 0) PushVolume(*d, false);
    if (v.main == 0) return;
    if (!d->IsPlaying(v.main)) {
        v.main = 0;
        return;
    }
    if (clip != v.mainClip) {
        // Written straight into the field: the old clip stops as SetClip would.
        d->Stop(v.main);
        v.main = 0;
        return;
    }
    if (loop != v.appliedLoop) {
        d->SetLoop(v.main, loop);
        v.appliedLoop = loop;
    }
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioDevice* d = Device();
    if (!d) return;
    Voices& v = own_.v;
    // The old voice ends before the new clip is looked up, so a missing or empty clip leaves the
    // main voice silent.
    if (v.main != 0) d->Stop(v.main);
    v.main = 0;
    const ClipHandle h = Audio().Clip(clip);
    if (!h) return;
    PushVolume(*d, v.appliedVolume < 0);
    // The voice plays at 1 because the group already carries the volume: a volume of 0.5 sounds at
    // 0.5, not 0.25.
    v.main = d->Play(h, Group(), 1, loop);
    v.mainClip = clip;
    v.appliedLoop = loop;
}

void AudioSource::Stop() {
    Voices& v = own_.v;
    v.main = 0;
    if (v.group == 0 || !Engine::HasCurrent()) return;
    if (AudioDevice* d = Device()) d->StopGroup(v.group);
}

void AudioSource::StopClip() {
    Voices& v = own_.v;
    AudioDevice* d = v.main != 0 && Engine::HasCurrent() ? Device() : nullptr;
    // Device() may just have cleared the id after a device change, so it is tested again.
    if (d && v.main != 0) d->Stop(v.main);
    v.main = 0;
}

void AudioSource::OneShot(ClipHandle h, float volumeScale) {
    AudioDevice* d = Device();
    if (!d || !h) return;
    PushVolume(*d, own_.v.appliedVolume < 0);
    // The id is not kept, so a one-shot ends by itself or with the whole group. A scale of 0.5 on
    // a source at volume 0.5 sounds at 0.25.
    d->Play(h, Group(), std::clamp(volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (!isActiveAndEnabled() || !Device()) return;
    OneShot(Audio().Clip(clipName), volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    if (!isActiveAndEnabled() || !Device()) return;
    OneShot(c.Handle(), volumeScale);
}

bool AudioSource::isPlaying() const {
    const Voices& v = own_.v;
    if (v.group == 0 || !Engine::HasCurrent()) return false;
    const AudioSystem& audio = Engine::Current().Get<AudioSystem>();
    // Being const, this cannot reset old ids as Device() does; a generation mismatch simply counts
    // as silent.
    return audio.device() && v.generation == audio.generation() &&
           audio.device()->IsGroupPlaying(v.group);
}

void AudioSource::SetClip(const std::string& clipName) {
    if (clipName == clip) return;
    clip = clipName;
    StopClip();
}

void AudioSource::SetVolume(float vol) {
    volume = vol;
    // Without a group nothing has played yet, and the first Play or one-shot pushes the volume
    // itself.
    if (own_.v.group != 0)
        if (AudioDevice* d = Device()) PushVolume(*d, false);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    if (own_.v.group != 0)
        if (AudioDevice* d = Device()) PushVolume(*d, false);
}

void AudioSource::SetLoop(bool l) {
    loop = l;
    Voices& v = own_.v;
    AudioDevice* d = v.main != 0 ? Device() : nullptr;
    if (d && v.main != 0 && l != v.appliedLoop) {
        d->SetLoop(v.main, l);
        v.appliedLoop = l;
    }
}

}  // namespace pg
