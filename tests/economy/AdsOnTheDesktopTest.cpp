// The advert services in a running game on the desktop's house adverts: a
// rewarded advert asked for by a screen, held over the game, closed with
// the back key once it may be, and paid; the back key that closes it never
// reaches the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "platform/app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/services/HouseAds.h"

namespace pg::test {
namespace {

using Names = std::vector<std::string>;

// The stand-in screens and their slots of the fixture, in a game of its own
// over the headless back end, whose network is the house one.
struct Desktop : AdsFixture {
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<Runtime> runtime;
    static constexpr double kFrame = 0.125;

    void SetUp() override {
        AdsFixture::SetUp();
        backend = std::make_unique<HeadlessBackend>(720, 1280);
        runtime = std::make_unique<Runtime>(*backend);
        runtime->Boot("AdsBench");
    }
    void TearDown() override {
        runtime.reset();
        backend.reset();
        AdsFixture::TearDown();
    }
    Engine& Game() { return runtime->engine(); }
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) runtime->Frame(kFrame);
    }
};

TEST_F(Desktop, ARewardedAdvertIsHeldOverTheGameClosedWithTheBackKeyAndPaid) {
    Frames(HouseAds::kLoadSeconds + kFrame);
    ASSERT_TRUE(Ads()->adLoaded);
    TestFreeCoins::isFreeAd = true;
    Mediator()->ShowAd();
    Frames(kFrame);
    ASSERT_TRUE(runtime->Held());
    backend->Back();  // during the countdown: nothing
    Frames(HouseAds::kCountdownSeconds);
    ASSERT_TRUE(runtime->Held());
    EXPECT_EQ(SentEvents(Game()), (Names{"AdSplash", "AdShowCalled"}));
    EXPECT_TRUE(Paid().empty()) << "the game has heard nothing yet";
    backend->Back();
    Frames(kFrame);
    EXPECT_FALSE(runtime->Held());
    EXPECT_EQ(SentEvents(Game()),
              (Names{"AdSplash", "AdShowCalled", "AdShowed", "RewardedVideoCompleted", "AdClosed"}))
        << "the back key went to the advert, not to the game";
    EXPECT_EQ(Paid(), (Names{"free coins"}));
    Frames(HouseAds::kLoadSeconds + kFrame);
    EXPECT_TRUE(Ads()->adLoaded) << "the next advert is ready";
    backend->Back();
    Frames(kFrame);
    EXPECT_EQ(SentEvents(Game()).back(), "AdBackPress") << "with no advert up, the game's again";
}

}  // namespace
}  // namespace pg::test
