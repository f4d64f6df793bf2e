#pragma once
// The effects player: one long-lived object with every sound clip of the
// game. One-shots play on its own source `fxSound`, whose volume is the
// saved "Sound" switch; the gun loop, the coin count and the win jingle play
// on `SoundGun`, which scene data may point at that same source.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace pg {

class FXSound : public Behaviour {
  public:
    // The newest player; empty once it is gone.
    static Ref<FXSound>& THIS();

    Ref<AudioSource> fxSound;   // the source on this object, found on creation
    Ref<AudioSource> SoundGun;  // scene data

    // Clips by name (audio/<name>.wav).
    std::string ButtonClick = "ButtonClick";
    std::string ChickenFly = "ChickenFly";
    std::string PlayerGetItem = "PlayerGetItem";
    std::string SpinningLose = "SpinningLose";
    std::string SpinningSound = "SpinningSound";
    std::string Camera = "Camera";
    std::string DisActiveBtn = "DisActiveBtn";
    std::string StoneDestruction = "StoneDestruction";
    std::string BonusTime = "BonusTime";
    // Lists: callers play a random one of the first few.
    std::vector<std::string> ChickenDie{"ChickenDie1", "ChickenDie2", "ChickenDie3"};
    std::vector<std::string> BossDie{"BossDie1", "BossDie2", "BossDie3", "BossDie4"};
    std::vector<std::string> PlayerDie{"PlayerDie1", "PlayerDie2", "PlayerDie3"};
    std::vector<std::string> coinPickup{"coinPickup1", "coinPickup2"};
    std::vector<std::string> RandomCoins{"RandomCoins1", "RandomCoins2", "RandomCoins3",
                                         "RandomCoins4", "RandomCoins5"};
    std::string PlayerGun1 = "PlayerGun1";
    std::string PlayerGun2 = "PlayerGun2";
    std::string PlayerGun3 = "PlayerGun3";
    std::string FinishCountCoins = "FinishCountCoins";
    std::string PlayerWin = "PlayerWin";

    void Fields(FieldVisitor& v) override;
    void Methods(MethodTable& m) override;
    void OnLoaded() override;
    void Awake() override;
    void OnDestroy() override;

    // On SoundGun.
    void Sound_GunStype1();
    void Sound_GunStype2();
    void Sound_GunStype3();
    void SoundGunStop();
    // Ends the gun loop `loop` if SoundGun plays it, and nothing else: the
    // one-shots of that source (a pick-up, a kill) and another clip on it
    // (the end panels' coin count) carry on.
    void StopGunLoop(const std::string& loop);
    void Sound_Timecount();
    void PlayerWinMethod();

    // Plays a clip once on the effects player's own source; silent while
    // there is no player (the click of every button).
    static void PlayOnce(const std::string& clip);
    // The click of every button: ButtonClick once on fxSound.
    static void PlayClick();

  private:
    void GunLoop(const std::string& clip);
};

}  // namespace pg
