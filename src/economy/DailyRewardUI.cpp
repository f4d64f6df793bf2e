#include "economy/DailyRewardUI.h"

#include "economy/DailyRewardController.h"
#include "gamebase/FXSound.h"

namespace pg {

void DailyRewardUI::Update() {
    DailyRewardController* timer = DailyRewardController::Instance().Get();
    if (!timer || timer->disable || !dailyRewardBtn || !dailyRewardBtn->activeSelf()) return;
    const int64_t left = timer->TimeUntilReward();
    ShowButton(DailyRewardBtn.Get(), left <= 0, "CLAIM", left);
}

void DailyRewardUI::ShowStartUI() {
    DailyRewardController* timer = DailyRewardController::Instance().Get();
    if (timer && !timer->disable && dailyRewardBtn) dailyRewardBtn->SetActive(true);
}

void DailyRewardUI::GrabDailyReward() {
    DailyRewardController* timer = DailyRewardController::Instance().Get();
    if (!timer) return;
    if (!timer->CanRewardNow()) {
        if (FXSound* fx = FXSound::THIS().Get()) FXSound::PlayOnce(fx->DisActiveBtn);
        return;
    }
    // A pop-up that would not show the gift takes nothing: no gold, no wait.
    if (!AcceptingPopUp()) return;
    if (dailyRewardBtn) dailyRewardBtn->SetActive(false);
    const int amount = timer->DrawShownReward();
    // The gold and the next time in one save, at the click: the pop-up
    // only counts it up.
    timer->ResetNextRewardTimeAndCredit(amount);
    ShowRewardUI(amount);
}

}  // namespace pg
