#pragma once
// What the two free-coin buttons share. They draw on one batch of adverts
// (DataManager's FreeAdNumber, 0 to 20) and one cooldown
// (DailyRewardController1). A click raises the screen's flag and asks for a
// rewarded advert; nothing is spent then. When the advert's reward arrives,
// its callback spends one advert of the batch, credits the gold and, when
// that empties the batch, starts the cooldown and refills it with 20, all in
// one save. An advert that never shows (the reward table lowers the flag)
// costs nothing.
#include <string>

#include "economy/RewardScreen.h"

namespace pg {

class FreeCoinScreen : public RewardScreen {
  public:
    static constexpr int kMostAds = 20;  // a batch holds at most this many adverts
    static constexpr int kRefill = 20;   // adverts in every batch after the first

    Ref<Text> CountNumAds;
    Ref<Button> FreeCoinBtn;

    void Fields(FieldVisitor& v) override {
        RewardScreen::Fields(v);
        v("CountNumAds", CountNumAds);
        v("FreeCoinBtn", FreeCoinBtn);
    }

    void Update() override;

    void ShowStartUI();
    void FreeCoinWatchAds();
    void FreeAdsCallBack();

    // The adverts left in the batch; a stored count outside 0 to 20 is
    // brought inside, saved and logged once.
    static int AdsLeft();

  protected:
    virtual bool& Flag() const = 0;
    virtual bool& OtherFlag() const = 0;  // the other free-coin button's
    virtual const char* Caption() const = 0;
    virtual void AskForAdvert() const = 0;
    virtual int DrawReward() const = 0;
};

// Takes the reward table's slots of the two buttons (done with the types).
void RegisterFreeCoinSlots();

}  // namespace pg
