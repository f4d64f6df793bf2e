// Free coins for adverts: the batches (10 first, 20 after), the cooldown
// both buttons share, the advert spent only when its reward arrives, and a
// stored count outside 0 to 20.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "gamebase/SaveKeys.h"

namespace pg::test {
namespace {

using FreeCoins = RewardsFixture;

constexpr const char* kKey = "VELOX_NEXT_DAILY_REWARD_TIME";

struct Watch {
    RewardsFixture& f;
    // One advert watched through `button` to its reward and the pop-up's end;
    // the gold it paid.
    int Through(Button* button) {
        const int before = Saved::Gold();
        f.Loaded();
        EXPECT_TRUE(button->interactable);
        button->Click();
        f.Report(AdEvent::Shown);
        f.Step();  // the mediator's dispatch
        f.Report(AdEvent::Closed);
        f.RunPopUp();
        f.Step();
        return Saved::Gold() - before;
    }
};

TEST_F(FreeCoins, BatchesOfTenThenTwentyWithACooldownBothButtonsShare) {
    Open();
    EXPECT_EQ(FreeCount(), "10");
    EXPECT_EQ(ShopCount(), "10");
    EXPECT_EQ(FreeCaption(), "ACTIVE");
    EXPECT_EQ(ShopCaption(), "Watch Ad");
    Watch watch{*this};
    int gold = 0;
    for (int batch = 0; batch < 2; ++batch) {
        const int size = batch == 0 ? 10 : 20;
        for (int i = 1; i <= size; ++i) {
            SCOPED_TRACE("batch " + std::to_string(batch) + ", advert " + std::to_string(i));
            // Through either button: they share the batch.
            const int paid = watch.Through(i % 2 ? FreeButton() : ShopButton());
            EXPECT_TRUE(paid >= 5 && paid <= 20 && paid % 5 == 0) << paid;
            EXPECT_EQ(AmountShown(), paid);
            gold += paid;
            EXPECT_EQ(DiskInt(SaveKeys::GOLD), gold);
            const int left = i < size ? size - i : 20;
            EXPECT_EQ(FreeCount(), std::to_string(left));
            EXPECT_EQ(ShopCount(), std::to_string(left));
            EXPECT_EQ(DiskInt(SaveKeys::FreeAdsNumber), left) << "saved with the gold";
            if (i < size) {
                EXPECT_EQ(FreeCaption(), "ACTIVE");
                ASSERT_FALSE(DiskHas(kKey) && !Cooldown()->CanRewardNow());
            }
        }
        // The reward that emptied the batch started the cooldown, on both.
        EXPECT_TRUE(DiskHas(kKey));
        Wait(seconds(1));
        EXPECT_EQ(FreeCaption(), "23:59:59");
        EXPECT_EQ(ShopCaption(), "23:59:59");
        EXPECT_FALSE(FreeButton()->interactable);
        EXPECT_FALSE(ShopButton()->interactable);
        EXPECT_TRUE(Daily()->CanRewardNow()) << "the daily gift keeps its own clock";
        EXPECT_EQ(DailyCaption(), "CLAIM");
        // A click now shows nothing and spends nothing.
        FreeButton()->Click();
        EXPECT_EQ(net->Count("show"), batch == 0 ? 10 : 30);
        EXPECT_FALSE(FreeCoinRewardUI::isFreeAd());
        Wait(hours(24));
        EXPECT_EQ(FreeCaption(), "ACTIVE");
        EXPECT_EQ(ShopCaption(), "Watch Ad");
    }
}

// Between the click and the reward nothing is spent; an advert that never
// shows spends nothing at all.
TEST_F(FreeCoins, TheCountIsSpentOnlyWhenTheRewardArrives) {
    struct Case {
        const char* name;
        std::function<void(RewardsFixture&)> after;  // the click
    };
    const Case cases[] = {
        {"no advert had loaded", [](RewardsFixture&) {}},
        {"the advert failed to show",
         [](RewardsFixture& f) {
             f.Loaded();
             f.FreeButton()->Click();
             f.Report(AdEvent::FailedToShow);
         }},
        {"the advert closed unseen",
         [](RewardsFixture& f) {
             f.Loaded();
             f.FreeButton()->Click();
             f.Report(AdEvent::Closed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved::SetInt(SaveKeys::FreeAdsNumber, 10);
        Saved::Save();
        Open();
        if (std::string(c.name) == "no advert had loaded") FreeButton()->Click();
        c.after(*this);
        Run(1.0);
        EXPECT_FALSE(FreeCoinRewardUI::isFreeAd()) << "the reward table lowered the flag";
        EXPECT_EQ(FreeCount(), "10");
        EXPECT_EQ(DiskInt(SaveKeys::FreeAdsNumber), 10);
        EXPECT_EQ(Saved::Gold(), 0);
        EXPECT_FALSE(PopUpOpen());
        EXPECT_TRUE(FreeButton()->interactable) << "the button may be tried again";
        Load("Empty");
    }
    // And while an advert is on screen the count still stands.
    Open();
    Loaded();
    ShopButton()->Click();
    EXPECT_FALSE(ShopButton()->interactable);
    EXPECT_TRUE(ShopCoinRewardUI::isShopFreeAd());
    Step();
    EXPECT_EQ(ShopCount(), "10");
    EXPECT_EQ(DiskInt(SaveKeys::FreeAdsNumber, 10), 10);
    Report(AdEvent::Shown);  // heard, and paid, in this frame
    EXPECT_FALSE(ShopCoinRewardUI::isShopFreeAd());
    EXPECT_EQ(DiskInt(SaveKeys::FreeAdsNumber), 9);
    EXPECT_GT(DiskInt(SaveKeys::GOLD), 0);
}

TEST_F(FreeCoins, OneAdvertPaysOneRewardWhenBothButtonsAskedForIt) {
    Open();
    Loaded();
    FreeButton()->Click();
    ShopButton()->Click();  // before the advert is up
    Report(AdEvent::Shown);
    Step();
    EXPECT_FALSE(FreeCoinRewardUI::isFreeAd());
    EXPECT_FALSE(ShopCoinRewardUI::isShopFreeAd());
    EXPECT_EQ(DiskInt(SaveKeys::FreeAdsNumber), 9) << "one advert, one of the batch";
    const int gold = DiskInt(SaveKeys::GOLD);
    EXPECT_TRUE(gold >= 5 && gold <= 20) << gold;
    Report(AdEvent::Closed);
    RunPopUp();
    EXPECT_EQ(Saved::Gold(), gold);
}

TEST_F(FreeCoins, AStoredCountOutsideTheBatchIsClampedAndSaved) {
    struct Case {
        int stored, shown;
    };
    for (const Case c : {Case{35, 20}, Case{21, 20}, Case{-3, 0}, Case{0, 0}, Case{20, 20}}) {
        SCOPED_TRACE(c.stored);
        ClearCapturedLog();
        Saved::SetInt(SaveKeys::FreeAdsNumber, c.stored);
        Saved::Save();
        Open();
        DataManager::Instance()->ResetFreeAds();  // as a launch reads it
        Step();
        EXPECT_EQ(FreeCount(), std::to_string(c.shown));
        EXPECT_EQ(DiskInt(SaveKeys::FreeAdsNumber), c.shown);
        EXPECT_EQ(LogLines("free-coin adverts left"), c.stored == c.shown ? 0 : 1);
        Step();
        EXPECT_EQ(LogLines("free-coin adverts left"), c.stored == c.shown ? 0 : 1) << "once";
        Load("Empty");
    }
}

TEST_F(FreeCoins, AClickOnAnEmptyBatchStartsTheCooldownAndRefills) {
    Saved::SetInt(SaveKeys::FreeAdsNumber, 0);
    Saved::Save();
    Open();
    Loaded();
    FreeButton()->Click();
    EXPECT_EQ(net->Count("show"), 0);
    EXPECT_FALSE(FreeCoinRewardUI::isFreeAd());
    EXPECT_EQ(DiskInt(SaveKeys::FreeAdsNumber), 20);
    EXPECT_TRUE(DiskHas(kKey));
    Wait(seconds(1));
    EXPECT_EQ(FreeCaption(), "23:59:59");
}

TEST_F(FreeCoins, LeavingBeforeTheRewardKeepsItForTheNextAdvertShownWhileTheButtonIsBack) {
    Open();
    Loaded();
    FreeButton()->Click();
    Load("Empty");  // the button is gone while the advert plays
    Report(AdEvent::Shown);
    Step();
    EXPECT_TRUE(FreeCoinRewardUI::isFreeAd()) << "kept: the advert was watched";
    EXPECT_EQ(DiskInt(SaveKeys::FreeAdsNumber, 10), 10);
    Report(AdEvent::Closed);
    Open();
    Loaded();
    Mediator()->ShowAd();  // some other screen's advert
    Report(AdEvent::Shown);
    Step();
    EXPECT_FALSE(FreeCoinRewardUI::isFreeAd());
    EXPECT_EQ(DiskInt(SaveKeys::FreeAdsNumber), 9);
    EXPECT_GT(DiskInt(SaveKeys::GOLD), 0);
}

}  // namespace
}  // namespace pg::test
