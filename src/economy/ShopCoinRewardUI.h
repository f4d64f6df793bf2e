#pragma once
// The coin store's free-coins button: "Watch Ad" while an advert may be watched, the
// cooldown otherwise, and the adverts left in the batch.
#include "economy/AdsMediator.h"
#include "economy/DailyRewardController1.h"
#include "economy/FreeCoinScreen.h"

namespace pg {

class ShopCoinRewardUI : public FreeCoinScreen {
  public:
    // Raised from the click until the advert's reward pays it (or the reward
    // table lowers it: the advert was never shown).
    static bool& isShopFreeAd();

    void Methods(MethodTable& m) override {
        m.Add("ShowStartUI", &ShopCoinRewardUI::ShowStartUI);
        m.Add("FreeCoinWatchAds", &ShopCoinRewardUI::FreeCoinWatchAds);
        m.Add("FreeAdsCallBack", &ShopCoinRewardUI::FreeAdsCallBack);
        m.Add("ShowRewardUI", &ShopCoinRewardUI::ShowRewardUI);
        m.Add("HideRewardUI", &ShopCoinRewardUI::HideRewardUI);
    }

  protected:
    bool& Flag() const override { return isShopFreeAd(); }
    bool& OtherFlag() const override;
    const char* Caption() const override { return "Watch Ad"; }
    void AskForAdvert() const override { AdsMediator::Instance()->showRewardVideo(); }
    int DrawReward() const override {
        const DailyRewardController1* t = DailyRewardController1::Instance().Get();
        return t ? t->DrawShownReward() : 0;
    }
};

}  // namespace pg
