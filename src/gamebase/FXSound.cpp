#include "gamebase/FXSound.h"

#include "gamebase/Music.h"
#include "gamebase/SaveKeys.h"
#include "gamebase/SoundPlayers.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pg {

Ref<FXSound>& FXSound::THIS() {
    return Engine::Current().Get<SoundPlayers>().fxSound;
}

void FXSound::Fields(FieldVisitor& v) {
    v("SoundGun", SoundGun);
    v("ButtonClick", ButtonClick);
    v("ChickenFly", ChickenFly);
    v("PlayerGetItem", PlayerGetItem);
    v("SpinningLose", SpinningLose);
    v("SpinningSound", SpinningSound);
    v("Camera", Camera);
    v("DisActiveBtn", DisActiveBtn);
    v("StoneDestruction", StoneDestruction);
    v("BonusTime", BonusTime);
    v("ChickenDie", ChickenDie);
    v("BossDie", BossDie);
    v("PlayerDie", PlayerDie);
    v("coinPickup", coinPickup);
    v("RandomCoins", RandomCoins);
    v("PlayerGun1", PlayerGun1);
    v("PlayerGun2", PlayerGun2);
    v("PlayerGun3", PlayerGun3);
    v("FinishCountCoins", FinishCountCoins);
    v("PlayerWin", PlayerWin);
}

void FXSound::Methods(MethodTable& m) {
    m.Add("Sound_GunStype1", &FXSound::Sound_GunStype1);
    m.Add("Sound_GunStype2", &FXSound::Sound_GunStype2);
    m.Add("Sound_GunStype3", &FXSound::Sound_GunStype3);
    m.Add("SoundGunStop", &FXSound::SoundGunStop);
    m.Add("Sound_Timecount", &FXSound::Sound_Timecount);
    m.Add("PlayerWinMethod", &FXSound::PlayerWinMethod);
}

void FXSound::OnLoaded() {
    // Every text field names a clip: load them all now, so the first kill or
    // pick-up of a level does not read a file.
    struct Preload {
        AudioSystem& audio;
        void operator()(const FieldRef& f) const {
            if (f.kind == FieldKind::String) audio.Clip(*static_cast<std::string*>(f.ptr));
        }
    } preload{Engine::Current().Get<AudioSystem>()};
    LeafVisitor<Preload> visitor(preload);
    Fields(visitor);
}

void FXSound::Awake() {
    // As with the music player: the newest takes over and an older one left
    // from an earlier load of its scene goes, so no loop sounds twice.
    if (FXSound* old = THIS().Get(); old && old != this && old->gameObject())
        Engine::Current().Destroy(old->gameObject());
    THIS() = this;
    fxSound = GetComponent<AudioSource>();
    Engine::Current().DontDestroyOnLoad(gameObject());
    // The switch mutes this source only; a separate SoundGun keeps its volume.
    if (fxSound) fxSound->SetVolume(Music::SwitchVolume(Saved::GetInt(SaveKeys::Sound)));
}

void FXSound::OnDestroy() {
    if (THIS().Get() == this) THIS().Reset();
}

void FXSound::GunLoop(const std::string& clip) {
    if (!SoundGun) return;
    SoundGun->SetClip(clip);
    SoundGun->Play();
    SoundGun->SetLoop(true);
}

void FXSound::Sound_GunStype1() {
    GunLoop(PlayerGun1);
}
void FXSound::Sound_GunStype2() {
    GunLoop(PlayerGun2);
}
void FXSound::Sound_GunStype3() {
    GunLoop(PlayerGun3);
}

void FXSound::SoundGunStop() {
    if (SoundGun) SoundGun->Stop();
}

void FXSound::StopGunLoop(const std::string& loop) {
    if (SoundGun && SoundGun->clip == loop) SoundGun->StopClip();
}

void FXSound::Sound_Timecount() {
    if (!SoundGun) return;
    SoundGun->SetClip(FinishCountCoins);
    SoundGun->Play();
}

void FXSound::PlayerWinMethod() {
    if (SoundGun) SoundGun->PlayOneShot(PlayerWin);
}

void FXSound::PlayOnce(const std::string& clip) {
    FXSound* fx = THIS().Get();
    if (fx && fx->fxSound) fx->fxSound->PlayOneShot(clip);
}

void FXSound::PlayClick() {
    if (FXSound* fx = THIS().Get()) PlayOnce(fx->ButtonClick);
}

}  // namespace pg
