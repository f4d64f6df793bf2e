#pragma once
// The game's engine with the advert services on a scripted network, four
// stand-in screens that ask for rewarded adverts (one in each slot of the
// reward table) and the analytics events sent so far.
#include <memory>
#include <string>
#include <vector>

#include "AnalyticsProbe.h"
#include "economy/AdsManager.h"
#include "economy/AdsMediator.h"
#include "economy/RewardRequests.h"
#include "levelplay/GameFixture.h"
#include "platform/app/Frame.h"
#include "platform/app/ScriptedAdNetwork.h"
#include "platform/core/Log.h"

namespace pg::test {

// The rewards paid, in order, by the stand-in screens' callbacks.
inline std::vector<std::string>& Paid() {
    static std::vector<std::string> paid;
    return paid;
}

// As the prize wheel keeps its flag: an integer, set when it is 1.
struct TestWheel : Behaviour {
    static int checkFreeSpinInt;
    void SpinningCallBackAfterWatchVideoAds() {
        Paid().push_back("wheel");
        checkFreeSpinInt = 0;
    }
};
struct TestFreeCoins : Behaviour {
    static bool isFreeAd;
    void FreeAdsCallBack() {
        Paid().push_back("free coins");
        isFreeAd = false;
    }
};
struct TestShopCoins : Behaviour {
    static bool isShopFreeAd;
    void FreeAdsCallBack() {
        Paid().push_back("shop coins");
        isShopFreeAd = false;
    }
};
struct TestDefeat : Behaviour {
    static bool isTakeHeath;
    void CallBackAfterWatchDovelAds() {
        Paid().push_back("take health");
        isTakeHeath = false;
    }
};
inline int TestWheel::checkFreeSpinInt = 0;
inline bool TestFreeCoins::isFreeAd = false;
inline bool TestShopCoins::isShopFreeAd = false;
inline bool TestDefeat::isTakeHeath = false;

struct AdsFixture : GameFixture {
    ScriptedAdNetwork* net = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Assets::SetRoots({PG_TEST_DIR "/economy/fixtures", PG_TEST_DIR "/levelplay/fixtures",
                          PG_ASSETS_DIR, (root / "assets").string()});
        auto network = std::make_unique<ScriptedAdNetwork>();
        net = network.get();
        engine.Get<Advertising>().SetNetwork(std::move(network));
        // The events stay in memory, where SentEvents reads them.
        engine.Get<AnalyticsService>().UseSink(std::make_unique<AnalyticsMemory>());
        Types::Register<TestWheel>("TestWheel");
        Types::Register<TestFreeCoins>("TestFreeCoins");
        Types::Register<TestShopCoins>("TestShopCoins");
        Types::Register<TestDefeat>("TestDefeat");
        TestWheel::checkFreeSpinInt = 0;
        TestFreeCoins::isFreeAd = TestShopCoins::isShopFreeAd = TestDefeat::isTakeHeath = false;
        Paid().clear();
        using R = RewardRequests;
        R::Register(RewardSlot::FreeSpin,
                    R::For<TestWheel>("checkFreeSpinInt", &TestWheel::checkFreeSpinInt,
                                      &TestWheel::SpinningCallBackAfterWatchVideoAds));
        R::Register(RewardSlot::FreeCoins,
                    R::For<TestFreeCoins>("FreeCoinRewardUI::isFreeAd", &TestFreeCoins::isFreeAd,
                                          &TestFreeCoins::FreeAdsCallBack));
        R::Register(
            RewardSlot::ShopFreeCoins,
            R::For<TestShopCoins>("ShopCoinRewardUI::isShopFreeAd", &TestShopCoins::isShopFreeAd,
                                  &TestShopCoins::FreeAdsCallBack));
        R::Register(RewardSlot::TakeHealth,
                    R::For<TestDefeat>("Defeat::isTakeHeath", &TestDefeat::isTakeHeath,
                                       &TestDefeat::CallBackAfterWatchDovelAds));
        CaptureLog(true);
        ClearCapturedLog();
    }
    void TearDown() override {
        for (RewardSlot s : {RewardSlot::FreeSpin, RewardSlot::FreeCoins, RewardSlot::ShopFreeCoins,
                             RewardSlot::TakeHealth})
            RewardRequests::Unregister(s);
        CaptureLog(false);
        GameFixture::TearDown();
    }

    AdsManager* Ads() const { return AdsManager::AdInstance().Get(); }
    AdsMediator* Mediator() const { return AdsMediator::Instance().Get(); }
    // The advert object the manager holds now.
    AdId Current() const { return Ads() && Ads()->ad.value ? Ads()->ad.value->Id() : 0; }
    std::vector<std::string> Events() { return SentEvents(engine); }
    int Sent(const std::string& event) {
        int n = 0;
        for (const std::string& e : Events()) n += e == event;
        return n;
    }

    // The bench, through its first frame: the advert manager has started.
    void Open() {
        Load("AdsBench");
        Step();
    }
    // The network reports an advert event; the game hears it in the next frame.
    void Report(AdEvent e, AdId ad = 0) {
        net->Say(ad ? ad : Current(), e);
        Step();
    }
    // The current advert has loaded.
    void Loaded() { Report(AdEvent::Loaded); }
    // One advert asked for, shown and closed.
    void ShowAndClose() {
        Mediator()->ShowAd();
        Report(AdEvent::Shown);
        Report(AdEvent::Closed);
    }
    // A frame in which the back key goes down and comes up.
    void BackKey() { RunFrame(engine, 1.0 / 60, {InputEvent::BackDown(), InputEvent::BackUp()}); }
    int LogLines(const std::string& part) const {
        int n = 0;
        for (const std::string& line : CapturedLog()) n += line.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace pg::test
