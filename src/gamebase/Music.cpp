#include "gamebase/Music.h"

#include "gamebase/SaveKeys.h"
#include "gamebase/SoundPlayers.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace pg {

Ref<Music>& Music::THIS() {
    return Engine::Current().Get<SoundPlayers>().music;
}

void Music::Awake() {
    // The newest player takes over. An older one still alive (its scene
    // loaded again) is removed, or it would keep looping its last track
    // under the new one with nobody left to stop it.
    if (Music* old = THIS().Get(); old && old != this && old->gameObject())
        Engine::Current().Destroy(old->gameObject());
    THIS() = this;
    musicAudioSource = GetComponent<AudioSource>();
    Engine::Current().DontDestroyOnLoad(gameObject());
    if (musicAudioSource) musicAudioSource->SetVolume(SwitchVolume(Saved::GetInt(SaveKeys::Music)));
}

void Music::OnDestroy() {
    if (THIS().Get() == this) THIS().Reset();
}

void Music::PlayTrack(int index) {
    AudioSource* source = musicAudioSource.Get();
    if (!source) return;
    source->Stop();
    if (index < 0 || static_cast<size_t>(index) >= music.size()) return;
    source->SetLoop(true);
    source->SetClip(music[static_cast<size_t>(index)]);
    source->Play();
}

void Music::Preload(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < music.size())
        Engine::Current().Get<AudioSystem>().Clip(music[static_cast<size_t>(index)]);
}

void Music::PlayRandomTrack(int first, int last) {
    PlayTrack(Random::Cosmetic().Range(first, last));
}

}  // namespace pg
