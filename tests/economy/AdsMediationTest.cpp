// Advert mediation over a scripted network: the start, the loads and their
// retries, the shows, the rewards the screens asked for, and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "platform/core/Time.h"

namespace pg::test {
namespace {

using Answer = ScriptedAdNetwork::Answer;
using Calls = std::vector<ScriptedAdNetwork::Call>;
using Names = std::vector<std::string>;

using Adverts = AdsFixture;

// Current() is read after Open, so the expected load must carry the id of the advert object the
// manager still holds, not just any id. Calls are compared as a whole list, so an extra call or a
// swapped order fails too.
TEST_F(Adverts, TheManagerStartsWithTheSplashAndLoadsOneRewardedAdvert) {
    Open();
    EXPECT_EQ(net->calls, (Calls{{"splash"}, {"load", Current(), AdMode::Rewarded}}))
        << "the scene data loads rewarded adverts";
    EXPECT_EQ(Events(), (Names{"AdSplash"}));
    EXPECT_FALSE(Ads()->adLoaded);
    Loaded();
    EXPECT_TRUE(Ads()->adLoaded);
}

TEST_F(Adverts, EveryLoadFailingIsTriedAgainAfterAGrowingWaitWithoutRecursion) {
    // The failure comes back before the load call returns. A manager that retried straight from
    // its failure handler would nest one load in another, which net->deepest would show as more
    // than 1.
    net->onLoad = Answer::Fail;  // inside the call, every time
    Open();
    // The first load was made inside Open, so its time is taken here; the loop adds one time for
    // each retry.
    std::vector<double> loads{Time::realtimeSinceStartup()};
    constexpr double kFrame = 0.25;
    // 1100 frames of 0.25 s are 275 s. The nine waits below add up to 243 s, and the two frames of
    // slack on each add at most 4.5 s, so the loop outlasts them all.
    for (int frame = 0; frame < 1100; ++frame) {
        const int before = net->Count("load");
        Step(kFrame);
        const int after = net->Count("load");
        ASSERT_LE(after - before, 1) << "never more than one load a frame";
        if (after > before) loads.push_back(Time::realtimeSinceStartup());
        ASSERT_FALSE(Ads()->adLoaded);
    }
    EXPECT_EQ(net->deepest, 1) << "no load from inside another";
    // Each failure is heard a frame after it happened, and the next try
    // waits for the frame that ends its wait.
    const double waits[] = {1, 2, 4, 8, 16, 32, 60, 60, 60};
    // Nine gaps need ten load times. This has to stop the test, since the loop below indexes up to
    // loads[9].
    ASSERT_GE(loads.size(), std::size(waits) + 1);
    for (size_t i = 0; i < std::size(waits); ++i) {
        SCOPED_TRACE("try " + std::to_string(i + 2));
        const double gap = loads[i + 1] - loads[i];
        EXPECT_GE(gap, waits[i]);
        // The slack is one frame to hear the failure and one to reach the end of the wait. For the
        // first retry the gap must lie between 1 s and 1.5 s; the last term absorbs rounding.
        EXPECT_LE(gap, waits[i] + 2 * kFrame + 1e-6);
    }
    for (const char* line : {"(scripted: no fill); trying again in 1 s", "trying again in 2 s",
                             "trying again in 4 s", "trying again in 60 s"})
        EXPECT_GE(LogLines(line), 1) << line;
}

TEST_F(Adverts, ASecondShowWhileOneIsOnScreenIsRefused) {
    Open();
    Loaded();
    const AdId shown = Current();
    Mediator()->ShowAd();
    // The manager must count an advert as on screen from the request on, not from the Shown event,
    // or this press would start a second show.
    Mediator()->ShowAd();  // a second press before the advert is up
    EXPECT_EQ(net->Count("show"), 1);
    EXPECT_EQ(LogLines("an advert is already on screen"), 1);
    Report(AdEvent::Shown);
    Mediator()->ShowAd();  // and while it is up
    EXPECT_EQ(net->Count("show"), 1);
    Report(AdEvent::Closed);
    EXPECT_NE(Current(), shown) << "a fresh advert is loading";
    Loaded();
    Mediator()->ShowAd();
    EXPECT_EQ(net->Count("show"), 2) << "once it closed, the next one shows";
    // All four presses are counted, the two refused ones included. The last advert is asked for
    // but never reported as shown, so the next two counts stay at 1.
    EXPECT_EQ(Sent("AdShowCalled"), 4);
    EXPECT_EQ(Sent("AdShowed"), 1);
    EXPECT_EQ(Sent("AdClosed"), 1);
}

TEST_F(Adverts, AShownAdvertPaysEveryRaisedFlagOnTheNextFrameInTheTablesOrder) {
    Open();
    Loaded();
    // Raised in another order than the table's.
    TestDefeat::isTakeHeath = true;
    TestShopCoins::isShopFreeAd = true;
    TestFreeCoins::isFreeAd = true;
    TestWheel::checkFreeSpinInt = 1;
    Mediator()->ShowAd();
    Step();
    EXPECT_TRUE(Paid().empty()) << "nothing before the advert is shown";
    net->Say(Current(), AdEvent::Shown);
    Step();
    EXPECT_EQ(Paid(), (Names{"wheel", "free coins", "shop coins", "take health"}))
        << "paid when shown, before it closes";
    EXPECT_FALSE(AdsMediator::rewardUser());
    EXPECT_EQ(TestWheel::checkFreeSpinInt, 0);
    EXPECT_FALSE(TestFreeCoins::isFreeAd || TestShopCoins::isShopFreeAd || TestDefeat::isTakeHeath);
    // The later events of the same advert must not pay again: the payment lowered the flags and
    // rewardUser.
    Report(AdEvent::VideoCompleted);
    Report(AdEvent::Clicked);
    Report(AdEvent::Closed);
    EXPECT_EQ(Paid().size(), 4u) << "once";
    EXPECT_EQ(Events(), (Names{"AdSplash", "AdShowCalled", "AdShowed", "RewardedVideoCompleted",
                               "AdClicked", "AdClosed"}));

    // A request with no flag of its own (the victory panel's) pays nobody.
    Loaded();
    Mediator()->ShowAd();
    Report(AdEvent::Shown);
    EXPECT_EQ(Paid().size(), 4u);
}

TEST_F(Adverts, AFlagWhoseScreenIsAwayWaitsForTheNextAdvertAcrossASceneLoad) {
    Open();
    Loaded();
    // With its object inactive the screen cannot take its callback, so the reward has to stay
    // pending instead of being dropped.
    Obj("/FreeCoins")->SetActive(false);
    TestFreeCoins::isFreeAd = true;
    TestDefeat::isTakeHeath = true;
    ShowAndClose();
    EXPECT_EQ(Paid(), (Names{"take health"}));
    EXPECT_TRUE(TestFreeCoins::isFreeAd) << "kept: its screen was not there";

    // Another screen's request that comes to nothing lowers its own flag only.
    TestDefeat::isTakeHeath = true;
    // ShowAndClose left a fresh advert still loading, so this request fails. Only the flag raised
    // for it may go down; the free coins flag is owed from an advert that was already shown.
    Mediator()->ShowAd();  // the next advert has not loaded yet
    EXPECT_FALSE(TestDefeat::isTakeHeath);
    EXPECT_TRUE(TestFreeCoins::isFreeAd);

    Load("AdsElsewhere");
    ASSERT_TRUE(TestFreeCoins::isFreeAd);
    Loaded();
    ShowAndClose();  // asked with no flag of its own
    // Paid still holds the entry from the first advert. The free coins are added once, and the
    // failed request in between added nothing.
    EXPECT_EQ(Paid(), (Names{"take health", "free coins"}));
}

TEST_F(Adverts, AFlagRaisedForAnAdvertThatIsNeverShownIsLoweredAndNeverPaid) {
    struct Case {
        const char* what;
        void (*fail)(AdsFixture&);
    };
    // The loop raises the free coins flag before each of these runs, so a case only has to make
    // the request come to nothing in its own way.
    const Case cases[] = {
        {"no advert has loaded", [](AdsFixture& f) { f.Mediator()->ShowAd(); }},
        {"the show fails",
         [](AdsFixture& f) {
             f.Loaded();
             f.Mediator()->ShowAd();
             f.Report(AdEvent::FailedToShow);
         }},
        {"the advert closes unseen",
         [](AdsFixture& f) {
             f.Loaded();
             f.Mediator()->ShowAd();
             f.Report(AdEvent::Closed);
         }},
        {"another advert is on screen",
         [](AdsFixture& f) {
             f.Loaded();
             // The flag raised by the loop is put down first, so that the showing advert belongs
             // to the wheel alone and the free coins request is the one refused.
             TestFreeCoins::isFreeAd = false;
             TestWheel::checkFreeSpinInt = 1;
             f.Mediator()->ShowAd();  // the wheel's, which shows
             TestFreeCoins::isFreeAd = true;
             f.Mediator()->ShowAd();  // refused
             f.Report(AdEvent::Shown);
             f.Report(AdEvent::Closed);
         }},
        {"there is no advert manager",
         [](AdsFixture& f) {
             Engine::Current().Destroy(f.Ads()->gameObject());
             // The frame lets the destruction take effect, so the mediator finds no manager when
             // asked. Ads() is then null, and the loop skips its later advert.
             f.Step();
             f.Mediator()->ShowAd();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paid().clear();
        Open();
        TestFreeCoins::isFreeAd = true;
        c.fail(*this);
        EXPECT_FALSE(TestFreeCoins::isFreeAd);
        // Exactly one line is expected because the captured log is cleared at the end of each
        // case.
        EXPECT_EQ(LogLines("FreeCoinRewardUI::isFreeAd lowered"), 1);
        if (Ads()) {
            // A later advert for another screen pays that screen alone.
            if (!Ads()->adLoaded) Loaded();
            TestDefeat::isTakeHeath = true;
            ShowAndClose();
        }
        // Checked after the later advert as well, so a flag that was merely left waiting would
        // show up here. Other payments, such as the wheel's, are allowed.
        for (const std::string& p : Paid()) EXPECT_NE(p, "free coins");
        ClearCapturedLog();
        Load("Empty");
        Step();
    }
}

TEST_F(Adverts, AdLoadedSpeaksOfTheAdvertObjectHeldNow) {
    Open();
    Loaded();
    const AdId first = Current();
    ShowAndClose();
    EXPECT_FALSE(Ads()->adLoaded) << "the fresh advert has not loaded";
    // The id is passed explicitly, as Report would otherwise speak for the advert held now. Events
    // of a replaced object must not change adLoaded in either direction.
    Report(AdEvent::Loaded, first);  // late word from the closed one
    EXPECT_FALSE(Ads()->adLoaded);
    Mediator()->ShowAd();
    EXPECT_EQ(net->Count("show"), 1) << "nothing loaded to show";
    Loaded();
    EXPECT_TRUE(Ads()->adLoaded);
    Report(AdEvent::FailedToLoad, first);
    EXPECT_TRUE(Ads()->adLoaded) << "nor does a failure of the old one count";
}

TEST_F(Adverts, EachReleaseOfTheBackKeyReachesTheNetworkWhateverIsOnScreen) {
    Open();
    BackKey();
    EXPECT_EQ(net->Count("back"), 1);
    Loaded();
    Mediator()->ShowAd();
    Report(AdEvent::Shown);
    BackKey();  // the network's advert is up
    EXPECT_EQ(net->Count("back"), 2);
    // The press is spread over three frames: down, held, up. Only the frame with the release may
    // add a call, taking the count from 2 to 3.
    RunFrame(engine, 1.0 / 60, {InputEvent::BackDown()});
    Step();
    EXPECT_EQ(net->Count("back"), 2) << "a key held down is not released";
    RunFrame(engine, 1.0 / 60, {InputEvent::BackUp()});
    EXPECT_EQ(net->Count("back"), 3);
    EXPECT_EQ(Sent("AdBackPress"), 3);
}

TEST_F(Adverts, TheServicesLiveForTheRunAndALevelAsksForTheTopBanner) {
    Open();
    // The object itself is kept for comparison, since a replacement from the level would have the
    // same name.
    GameObject* manager = Ads()->gameObject();
    // A level with copies of its own, as one opened directly needs.
    Load("Level1");
    Step();
    EXPECT_EQ(Ads()->gameObject(), manager);
    for (const char* name : {"AdsManager", "AdsMediator", "DataManager"}) {
        int alive = 0;
        // Destroyed and inactive objects may still be listed, so only live, active ones count.
        // Each match adds 1, and a total of 2 would mean the level's copy survived beside the
        // first.
        for (const auto& o : engine.Objects())
            alive += o->name == name && !o->IsDestroyed() && o->activeInHierarchy();
        EXPECT_EQ(alive, 1) << name;
    }
    const Advertising& ads = engine.Get<Advertising>();
    ASSERT_EQ(ads.Banners().size(), 1u);
    EXPECT_EQ(ads.Banners()[0].slot, BannerSlot::Top);
    EXPECT_EQ(ads.Banners()[0].tag, "TesselBanner");
    EXPECT_EQ(Sent("AdBanner"), 1);
    EXPECT_EQ(Sent("AdSplash"), 1) << "the copy did not start";
}

}  // namespace
}  // namespace pg::test
