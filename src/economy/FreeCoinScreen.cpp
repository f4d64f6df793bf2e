#include "economy/FreeCoinScreen.h"

#include <algorithm>

#include "economy/AdsMediator.h"
#include "economy/DailyRewardController1.h"
#include "economy/DataManager.h"
#include "gamebase/HudText.h"
#include "gamebase/SaveKeys.h"
#include "platform/core/Log.h"

namespace pg {

int FreeCoinScreen::AdsLeft() {
    DataManager* data = DataManager::Instance().Get();
    if (!data) return 0;
    const int n = data->FreeAdNumber();
    const int inside = std::clamp(n, 0, kMostAds);
    if (inside != n) {
        DeviceLog().warn("free-coin adverts left: {} is outside 0 to {}; now {}", n, kMostAds,
                         inside);
        data->SetFreeAdNumber(inside);
        Saved::SetInt(SaveKeys::FreeAdsNumber, inside);
        Saved::Save();
        DataManager::FreeAdNumberUpdated().Raise(inside);
    }
    return inside;
}

void FreeCoinScreen::Update() {
    if (DataManager::Instance()) Hud::SetNumber(CountNumAds.Get(), AdsLeft());
    DailyRewardController1* timer = DailyRewardController1::Instance().Get();
    if (!timer || timer->disable || !dailyRewardBtn || !dailyRewardBtn->activeSelf()) return;
    const int64_t left = timer->TimeUntilReward();
    const bool ready =
        AdsMediator::Instance() ? AdsMediator::Instance()->isRewardVideoReady() : true;
    ShowButton(FreeCoinBtn.Get(), left <= 0 && ready, Caption(), left);
}

void FreeCoinScreen::ShowStartUI() {
    DailyRewardController1* timer = DailyRewardController1::Instance().Get();
    if (timer && !timer->disable && dailyRewardBtn) dailyRewardBtn->SetActive(true);
}

void FreeCoinScreen::FreeCoinWatchAds() {
    DailyRewardController1* timer = DailyRewardController1::Instance().Get();
    DataManager* data = DataManager::Instance().Get();
    if (!timer || !data || !timer->CanRewardNow()) return;
    if (AdsLeft() <= 0) {
        // Only a count brought in from outside the range is ever 0 here (the
        // reward that empties a batch refills it): start the cooldown now.
        data->AddFreeAdNumber(kRefill);
        timer->ResetNextRewardTime();
        return;
    }
    if (FreeCoinBtn) FreeCoinBtn->interactable = false;
    // One advert pays one free-coin reward: with the other button's request
    // still waiting, this advert pays that one (the batch and the gold are
    // the same) rather than both.
    const bool raised = !OtherFlag();
    if (raised) Flag() = true;
    if (AdsMediator::Instance()) {
        AskForAdvert();
    } else if (raised) {
        Flag() = false;  // nobody to ask: nothing rides on it
    }
}

void FreeCoinScreen::FreeAdsCallBack() {
    Flag() = false;
    DailyRewardController1* timer = DailyRewardController1::Instance().Get();
    DataManager* data = DataManager::Instance().Get();
    if (!timer || !data) return;
    const int amount = DrawReward();
    // The advert was watched: it is spent, and paid, in one save.
    const int left = std::max(AdsLeft() - 1, 0);
    data->RemoveFreeAdNumber(data->FreeAdNumber() - left);
    if (left == 0) {
        data->AddFreeAdNumber(kRefill);
        timer->ResetNextRewardTimeAndCredit(amount);
    } else {
        Saved::AddGold(amount);
    }
    if (FreeCoinBtn) FreeCoinBtn->interactable = true;
    // The gold is in; a pop-up that cannot show it now leaves the button up.
    if (!AcceptingPopUp()) return;
    if (dailyRewardBtn) dailyRewardBtn->SetActive(false);
    ShowRewardUI(amount);
}

}  // namespace pg
