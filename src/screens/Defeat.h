#pragma once
// The defeat panel of a level or of endless mode: it rolls up the score, the
// play time and the total, shows the best score, and offers replay, back and
// take health, one continue per play that puts the ship back into the
// running level. The continue is free after the health booster; otherwise it
// is the reward for watching an advert. An endless run's result (the score
// to share and the endless best; nothing for a score of 0) is saved by the
// level state with the run's gold, in the same save, when the ship is lost.
#include <cstdint>

#include "levelplay/GameManagerBehavior.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pg {

class Defeat : public Behaviour {
  public:
    // 1 from a take-health press until the advert's reward (or the panel's
    // closing) clears it. Survives scene loads.
    static int32_t& isTakeHeath();

    Ref<Text> text_Score;
    Ref<Text> text_Time;
    Ref<Text> text_Bonus;  // switched on, never written: a defeat earns no bonus
    Ref<Text> text_Total;
    Ref<Text> text_HighScore;
    Ref<Button> btn_Replay;
    Ref<Button> btn_TakeHeath;
    Ref<Button> btn_Back;
    Ref<GameObject> panel_Defeat;
    Ref<GameObject> panel_BeforePlay;  // the level's own before-play panel
    Ref<GameObject> Player_Ingame;     // taken from the level's canvas when left empty
    Ref<GameManagerBehavior> gameManager;
    bool TextTime = true;
    int32_t countTakeHeath = 0;  // continues taken in this play
    int32_t randomuniads = 1;    // 1: Back shows an advert
    Ref<Button> TakeHeathBtn;    // made clickable every frame

    void Fields(FieldVisitor& v) override {
        v("text_Score", text_Score);
        v("text_Time", text_Time);
        v("text_Bonus", text_Bonus);
        v("text_Total", text_Total);
        v("text_HighScore", text_HighScore);
        v("btn_Replay", btn_Replay);
        v("btn_TakeHeath", btn_TakeHeath);
        v("btn_Back", btn_Back);
        v("panel_Defeat", panel_Defeat);
        v("panel_BeforePlay", panel_BeforePlay);
        v("Player_Ingame", Player_Ingame);
        v("TextTime", TextTime);
        v("countTakeHeath", countTakeHeath);
        v("randomuniads", randomuniads);
        v("TakeHeathBtn", TakeHeathBtn);
    }
    void Methods(MethodTable& m) override {
        m.Add("OnClick_Replay", &Defeat::OnClick_Replay);
        m.Add("OnClick_Back", &Defeat::OnClick_Back);
        m.Add("OnClick_TakeHeath", &Defeat::OnClick_TakeHeath);
        m.Add("CallBackAfterWatchDovelAds", &Defeat::CallBackAfterWatchDovelAds);
    }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnClick_Replay();
    void OnClick_Back();
    void OnClick_TakeHeath();
    // The continue after a rewarded advert; the advert mediator calls it.
    void CallBackAfterWatchDovelAds();

    // Whether a continue may happen now: only while this panel is open, and
    // only once per play, whoever asks.
    bool CanContinue() const;

  private:
    void Continue();
    bool effectsStopped = false;
};

}  // namespace pg
