#pragma once
// The free-coins button: "ACTIVE" while an advert may be watched, the
// cooldown otherwise, and the adverts left in the batch.
#include <algorithm>

#include "economy/AdsMediator.h"
#include "economy/DailyRewardController1.h"
#include "economy/FreeCoinScreen.h"
#include "platform/core/Random.h"

namespace pg {

class FreeCoinRewardUI : public FreeCoinScreen {
  public:
    // Raised from the click until the advert's reward pays it (or the reward
    // table lowers it: the advert was never shown).
    static bool& isFreeAd();

    void Methods(MethodTable& m) override {
        m.Add("ShowStartUI", &FreeCoinRewardUI::ShowStartUI);
        m.Add("FreeCoinWatchAds", &FreeCoinRewardUI::FreeCoinWatchAds);
        m.Add("FreeAdsCallBack", &FreeCoinRewardUI::FreeAdsCallBack);
        m.Add("ShowRewardUI", &FreeCoinRewardUI::ShowRewardUI);
        m.Add("HideRewardUI", &FreeCoinRewardUI::HideRewardUI);
    }

  protected:
    bool& Flag() const override { return isFreeAd(); }
    bool& OtherFlag() const override;
    const char* Caption() const override { return "ACTIVE"; }
    void AskForAdvert() const override { AdsMediator::Instance()->ShowAd(); }
    int DrawReward() const override {
        // The bounds read directly, as this button always has.
        const DailyRewardController1* t = DailyRewardController1::Instance().Get();
        if (!t) return 0;
        const int32_t min = std::max(t->minRewardCoinValue, 0);
        return Random::Range(min, std::max(t->maxRewardCoinValue, min)) / 5 * 5;
    }
};

}  // namespace pg
