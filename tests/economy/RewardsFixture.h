#pragma once
// The reward clocks, the reward pop-up and the three reward buttons on the
// scripted advert network (fixtures/scenes/RewardsBench.json), with the
// device clock stopped at a known moment in a zone the test chooses.
#include <chrono>
#include <string>

#include "AdsFixture.h"
#include "economy/DailyRewardController.h"
#include "economy/DailyRewardController1.h"
#include "economy/DailyRewardUI.h"
#include "economy/DataManager.h"
#include "economy/FreeCoinRewardUI.h"
#include "economy/RewardUIController.h"
#include "economy/ShopCoinRewardUI.h"
#include "platform/services/Clock.h"
#include "platform/ui/Button.h"

namespace pg::test {

using namespace std::chrono;

// 2026-03-01 12:00 UTC.
inline const Clock::TimePoint kStart =
    Clock::TimePoint(sys_days(year(2026) / March / 1) + hours(12));

struct RewardsFixture : AdsFixture {
    void SetUp() override {
        AdsFixture::SetUp();
        // The stand-ins of the advert tests hand the two slots back.
        RegisterFreeCoinSlots();
        engine.Get<Clock>().Set(kStart);
        engine.Get<Clock>().SetZoneOffset(seconds(0));
    }

    Clock& clock() { return engine.Get<Clock>(); }

    void Open() {
        Load("RewardsBench");
        Step();
    }

    DailyRewardController* Daily() const { return DailyRewardController::Instance().Get(); }
    DailyRewardController1* Cooldown() const { return DailyRewardController1::Instance().Get(); }
    DailyRewardUI* DailyUI() const {
        return Obj("/Canvas/DailyReward")->GetComponent<DailyRewardUI>();
    }
    FreeCoinRewardUI* FreeUI() const {
        return Obj("/Canvas/FreeCoins")->GetComponent<FreeCoinRewardUI>();
    }
    ShopCoinRewardUI* ShopUI() const {
        return Obj("/Canvas/ShopFreeCoins")->GetComponent<ShopCoinRewardUI>();
    }
    RewardUIController* PopUp() const {
        return Obj("/RewardPopup")->GetComponent<RewardUIController>();
    }
    Button* DailyButton() const {
        return Obj("/Canvas/DailyReward/GiftButton/btn_DailyGift")->GetComponent<Button>();
    }
    Button* FreeButton() const {
        return Obj("/Canvas/FreeCoins/AdButton/btn_FreeCoins")->GetComponent<Button>();
    }
    Button* ShopButton() const {
        return Obj("/Canvas/ShopFreeCoins/btn_WatchAd")->GetComponent<Button>();
    }

    std::string DailyCaption() const {
        return Label("/Canvas/DailyReward/GiftButton/Caption")->text;
    }
    std::string FreeCaption() const { return Label("/Canvas/FreeCoins/AdButton/Caption")->text; }
    std::string ShopCaption() const {
        return Label("/Canvas/ShopFreeCoins/btn_WatchAd/Caption")->text;
    }
    std::string FreeCount() const { return Label("/Canvas/FreeCoins/AdButton/Badge/Count")->text; }
    std::string ShopCount() const {
        return Label("/Canvas/ShopFreeCoins/btn_WatchAd/Left/Count")->text;
    }
    std::string Amount() const { return Label("/RewardPopup/Reward/RewardText")->text; }
    bool PopUpOpen() const { return Shown("/RewardPopup"); }

    // The clock moves on by `by`; one frame lets the buttons show it.
    void Wait(std::chrono::system_clock::duration by) {
        clock().Advance(by);
        Step();
    }
    // Frames until the pop-up has closed itself (its longest run is well
    // under ten seconds).
    void RunPopUp() {
        for (int i = 0; i < 1000 && PopUpOpen(); ++i) Step(0.05);
        ASSERT_FALSE(PopUpOpen()) << "the pop-up closes itself";
    }
    // The gold amount of the "+N" label.
    int AmountShown() const { return std::stoi(Amount().substr(1)); }
};

}  // namespace pg::test
