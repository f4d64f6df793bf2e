#pragma once
// The victory panel of a level. What a win records (the level done, the gold
// bonus, the best score, the score to share) is saved by the level state
// with the win's coins, in the same save; the panel, opened a second later,
// plays the win sounds and rolls its figures up one step a frame (score,
// play time, time bonus, total, gold, from the balance before the bonus).
// Its buttons replay the level, go on or go back.
#include <cstdint>

#include "levelplay/GameManagerBehavior.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pg {

class Victory : public Behaviour {
  public:
    Ref<Text> text_Score;
    Ref<Text> text_Time;
    Ref<Text> text_Bonus;
    Ref<Text> text_Total;
    Ref<Text> text_HighScore;
    Ref<Text> text_GOLD;
    Ref<Button> btn_Replay;
    Ref<Button> btn_Next;
    Ref<Button> btn_Back;
    Ref<GameObject> panel_Victory;
    Ref<GameObject> panel_BeforePlay;  // the level's own before-play panel
    Ref<GameObject> particle;          // template, spawned on opening
    Ref<GameManagerBehavior> gameManager;
    bool TextTime = true;
    int32_t bonusScore = 0;
    int32_t totalScore = 0;
    int32_t GOLDbonus = 0;
    int32_t randomuniads = 1;  // 1: Back shows an advert

    void Fields(FieldVisitor& v) override {
        v("text_Score", text_Score);
        v("text_Time", text_Time);
        v("text_Bonus", text_Bonus);
        v("text_Total", text_Total);
        v("text_HighScore", text_HighScore);
        v("text_GOLD", text_GOLD);
        v("btn_Replay", btn_Replay);
        v("btn_Next", btn_Next);
        v("btn_Back", btn_Back);
        v("panel_Victory", panel_Victory);
        v("panel_BeforePlay", panel_BeforePlay);
        v("particle", particle);
        v("TextTime", TextTime);
        v("bonusScore", bonusScore);
        v("totalScore", totalScore);
        v("GOLDbonus", GOLDbonus);
        v("randomuniads", randomuniads);
    }
    void Methods(MethodTable& m) override {
        m.Add("OnClick_Replay", &Victory::OnClick_Replay);
        m.Add("OnClick_Next", &Victory::OnClick_Next);
        m.Add("OnClick_Back", &Victory::OnClick_Back);
    }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    void OnClick_Replay();
    void OnClick_Next();
    void OnClick_Back();

    // A roll-up step: a fiftieth (a fortieth for gold) of its target, and at
    // least 1, so a small target is reached too.
    static int Step(int target, int parts) { return target / parts > 0 ? target / parts : 1; }

  private:
    bool effectsStopped = false;  // the final phase stops the coin count once
};

}  // namespace pg
