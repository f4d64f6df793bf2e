#pragma once
// What the three reward buttons share: their button object and caption, the
// reward pop-up they open and its background, the button's animator, and
// the opening and closing of the pop-up. The button object hides from the
// moment the pop-up opens until it closes.
#include <string>

#include "economy/RewardUIController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pg {

class RewardScreen : public Behaviour {
  public:
    Ref<GameObject> dailyRewardBtn;
    Ref<Text> dailyRewardBtnText;
    Ref<GameObject> rewardUI;  // the pop-up, carrying a RewardUIController
    Ref<GameObject> rewardUIBG;
    Ref<Animator> dailyRewardAnimator;  // taken from dailyRewardBtn at the start

    void Fields(FieldVisitor& v) override {
        v("dailyRewardBtn", dailyRewardBtn);
        v("dailyRewardBtnText", dailyRewardBtnText);
        v("rewardUI", rewardUI);
        v("rewardUIBG", rewardUIBG);
        v("dailyRewardAnimator", dailyRewardAnimator);
    }

    void Start() override;
    void OnDestroy() override;

    void ShowRewardUI(int reward);
    void HideRewardUI();

  protected:
    // The pop-up when it would take a reward now: there, and not animating.
    // A claim it would refuse must spend nothing.
    RewardUIController* AcceptingPopUp() const;
    // The button as available (caption, "activate", clickable) or waiting
    // (the countdown, "deactivate", not clickable).
    void ShowButton(Button* button, bool available, const std::string& caption, int64_t ticksLeft);

  private:
    void OnRewardUIClosed();
};

}  // namespace pg
