/*
 * Ties a reward button to its pop-up. ShowRewardUI switches the pop-up on, hands it the amount and
 * leaves a handler in the closed event that all pop-ups share; when that event is raised, the
 * handler takes itself out and brings the button object back. ShowButton paints the button from
 * the values its caller passes.
 */
#include "economy/RewardScreen.h"

#include "economy/RewardTimer.h"
#include "gamebase/HudText.h"

namespace pg {

void RewardScreen::Start() {
    if (dailyRewardBtn) dailyRewardAnimator = dailyRewardBtn->GetComponent<Animator>();
}

void RewardScreen::OnDestroy() {
    // The handler captures this screen and the event belongs to the engine, so one left behind
    // would call a destroyed object.
    RewardUIController::RewardUIClosed().Remove(this);
}

RewardUIController* RewardScreen::AcceptingPopUp() const {
    RewardUIController* popUp = rewardUI ? rewardUI->GetComponent<RewardUIController>() : nullptr;
    // Reward ignores an amount while isRewarding is set, so such a pop-up counts as absent.
    return popUp && !popUp->isRewarding ? popUp : nullptr;
}

void RewardScreen::ShowRewardUI(int reward) {
    if (rewardUI) rewardUI->SetActive(true);
    if (rewardUIBG) rewardUIBG->SetActive(true);
    RewardUIController* popUp = rewardUI ? rewardUI->GetComponent<RewardUIController>() : nullptr;
    if (!popUp) return;
    popUp->Reward(reward);
    // Add replaces an entry under the same key, so opening twice still leaves one handler.
    RewardUIController::RewardUIClosed().Add(this, [this] { OnRewardUIClosed(); });
}

void RewardScreen::OnRewardUIClosed() {
    RewardUIController::RewardUIClosed().Remove(this);
    if (dailyRewardBtn) dailyRewardBtn->SetActive(true);
}

void RewardScreen::HideRewardUI() {
    if (rewardUIBG) rewardUIBG->SetActive(false);
    if (RewardUIController* popUp =
            rewardUI ? rewardUI->GetComponent<RewardUIController>() : nullptr)
        popUp->Close();
}

void RewardScreen::ShowButton(Button* button, bool available, const std::string& caption,
                              int64_t ticksLeft) {
    // ticksLeft matters while waiting: 5,400 seconds' worth of ticks reads 01:30:00.
    Hud::SetText(dailyRewardBtnText.Get(), available ? caption : RewardCountdown(ticksLeft));
    if (Animator* a = dailyRewardAnimator.Get()) {
        // Set on every frame; the other one is taken back, so a trigger left
        // over cannot flip the button once its state changes.
        a->ResetTrigger(available ? "deactivate" : "activate");
        a->SetTrigger(available ? "activate" : "deactivate");
    }
    if (button) button->interactable = available;
}

}  // namespace pg
