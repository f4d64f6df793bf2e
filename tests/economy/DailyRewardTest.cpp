// The daily gift: its clock across clock changes and zones, the countdown,
// the claim (credited once, in the save that moves the clock), the claims
// the pop-up refuses, the pop-up's animation, and bad reward bounds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "gamebase/DateTimeCode.h"
#include "gamebase/SaveKeys.h"
#include "platform/data/SceneLoader.h"

namespace pg::test {
namespace {

using DailyGift = RewardsFixture;

// Each test that claims more than once resets this key before Open(), because the stored moment
// outlasts the screen and would block the next round's claim.
constexpr const char* kKey = "VELOX_NEXT_FREE_REWARD_TIME";

TEST_F(DailyGift, AClaimCreditsOnceInTheSaveThatMovesTheClock) {
    Open();
    EXPECT_EQ(DailyCaption(), "CLAIM") << "a fresh install may claim at once";
    EXPECT_TRUE(DailyButton()->interactable);
    int opened = 0, closed = 0;
    // The counter's address doubles as the handler's key, which is how Remove at the end of the
    // test finds it. The event is reached without an instance, so a handler left behind would hold
    // references to locals that are gone.
    RewardUIController::RewardUIOpened().Add(&opened, [&] { ++opened; });
    RewardUIController::RewardUIClosed().Add(&closed, [&] { ++closed; });

    DailyButton()->Click();
    // On the disk at the click, before any frame of the animation.
    const int gold = DiskInt(SaveKeys::GOLD);
    // The draw moves in steps of five, so only 20, 25, 30, 35, 40, 45 and 50 pass; 32 lies within
    // the bounds but fails on the remainder.
    EXPECT_TRUE(gold >= 20 && gold <= 50 && gold % 5 == 0) << gold;
    EXPECT_TRUE(DiskHas(kKey));
    EXPECT_FALSE(Shown("/Canvas/DailyReward/GiftButton")) << "hidden while the pop-up runs";
    EXPECT_TRUE(PopUpOpen());
    EXPECT_TRUE(Shown("/RewardPopup/RewardUIBG"));
    EXPECT_EQ(opened, 1);

    RunPopUp();
    EXPECT_EQ(AmountShown(), gold) << "the count shows what was credited";
    EXPECT_EQ(Saved::Gold(), gold) << "and credits nothing more";
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), gold);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown("/RewardPopup/RewardUIBG"));
    Step();
    EXPECT_TRUE(Shown("/Canvas/DailyReward/GiftButton")) << "back once the pop-up closed";
    EXPECT_FALSE(DailyButton()->interactable);
    RewardUIController::RewardUIOpened().Remove(&opened);
    RewardUIController::RewardUIClosed().Remove(&closed);
}

// The balance behind the dimmed pop-up keeps what it showed until the
// pop-up has counted up what was won; then it follows.
TEST_F(DailyGift, TheBalanceWaitsForThePopUpToShowWhatWasWon) {
    Open();
    LoadObjectsFromString(
        engine,
        R"({"objects": [{"name": "Balance", "components": [{"type": "Text"}, {"type": "GoldLabel"}]}]})",
        "balance");
    Step();
    ASSERT_EQ(Label("/Balance")->text, "0");
    DailyButton()->Click();
    // The store already holds the win here while the label still reads 0. That gap is what the
    // test measures, so the gold is read before any frame runs.
    const int gold = Saved::Gold();
    ASSERT_GT(gold, 0);
    Run(1.0);  // the box is still shaking
    EXPECT_EQ(Label("/Balance")->text, "0") << "the pop-up has not said yet";
    RunPopUp();
    Step();
    EXPECT_EQ(Label("/Balance")->text, std::to_string(gold));
}

TEST_F(DailyGift, LeavingTheScreenMidAnimationLosesNothing) {
    Open();
    DailyButton()->Click();
    Run(1.0);  // the box is still shaking
    // Guards the timing: if the animation had already finished after one second, leaving the
    // screen would interrupt nothing and the checks below would pass without meaning.
    ASSERT_TRUE(PopUp()->isRewarding);
    const int gold = Saved::Gold();
    ASSERT_GT(gold, 0);
    Load("Empty");
    // Five further seconds give anything left over from the interrupted count time to run, so a
    // late second credit or an overwritten balance would show on the disk.
    Run(5.0);
    EXPECT_EQ(DiskInt(SaveKeys::GOLD), gold);
    ASSERT_TRUE(Daily()) << "the clock outlives the screen";
    EXPECT_FALSE(Daily()->CanRewardNow());
    EXPECT_EQ(RewardUIController::RewardUIClosed().HandlerCount(), 0u)
        << "the screen that left took its handler with it";
    EXPECT_EQ(RewardUIController::veiling(), 0)
        << "a pop-up gone mid-count holds no balance label for good";
}

// The claim refused by the pop-up spends neither gold nor time.
TEST_F(DailyGift, AClaimThePopUpRefusesSpendsNothing) {
    // Each setup runs after Open() and before the click, and brings about one reason for the
    // pop-up to turn the claim down.
    const std::vector<std::pair<const char*, std::function<void(RewardsFixture&)>>> cases = {
        {"the pop-up is animating",
         [](RewardsFixture& f) {
             f.Obj("/RewardPopup")->SetActive(true);
             // Started directly and not through a claim, so the pop-up is busy while the daily
             // clock is still ready. Any change in gold or time after the click can then only come
             // from the refused claim.
             f.PopUp()->Reward(5);
         }},
        {"there is no pop-up", [](RewardsFixture& f) { f.DailyUI()->rewardUI = nullptr; }},
    };
    for (const auto& [name, setUp] : cases) {
        SCOPED_TRACE(name);
        // Key and gold live in the saved store, which Load("Empty") does not reset, so each case
        // puts both back before the screen reads them.
        Saved::SetString(kKey, "");
        Saved::SetGold(0);
        Open();
        setUp(*this);
        DailyButton()->Click();
        EXPECT_EQ(Saved::Gold(), 0);
        EXPECT_TRUE(Daily()->CanRewardNow());
        EXPECT_EQ(Saved::GetString(kKey), "");
        EXPECT_TRUE(Shown("/Canvas/DailyReward/GiftButton"));
        Load("Empty");
    }
}

TEST_F(DailyGift, AClickWhileWaitingChangesNothing) {
    Open();
    DailyButton()->Click();
    RunPopUp();
    const int gold = Saved::Gold();
    const std::string next = Saved::GetString(kKey);
    // Three hours is half of the six-hour interval, so the button is still counting down when it
    // is clicked again.
    Wait(hours(3));
    DailyButton()->Click();
    EXPECT_EQ(Saved::Gold(), gold);
    EXPECT_EQ(Saved::GetString(kKey), next);
    EXPECT_FALSE(PopUpOpen());
    EXPECT_TRUE(Shown("/Canvas/DailyReward/GiftButton"));
}

// The countdown shows the hours within the day, then minutes and seconds.
TEST_F(DailyGift, TheCountdownShowsTheTimeLeft) {
    struct Case {
        int hours, minutes, seconds;                // the interval
        // The zero case expects the full five seconds to remain, so the frames run for the pop-up
        // must not move this clock; only Wait does.
        std::chrono::system_clock::duration after;  // since the claim
        const char* shown;
    };
    // Fractions of a second are cut off: half a second into six hours leaves 5:59:59.5, shown as
    // 05:59:59. Whole days are dropped too: 30 h 15 min less one hour is 29:15:00, shown as
    // 05:15:00. Exactly at the interval the claim is open again.
    const Case cases[] = {
        {6, 0, 0, milliseconds(500), "05:59:59"},
        {6, 0, 0, seconds(1), "05:59:59"},
        {6, 0, 0, hours(2) + minutes(30), "03:30:00"},
        {6, 0, 0, hours(6) - seconds(1), "00:00:01"},
        {6, 0, 0, hours(6), "CLAIM"},
        {24, 0, 5, seconds(0), "00:00:05"},
        {30, 15, 0, hours(1), "05:15:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Saved::SetString(kKey, "");
        Open();
        // Set once Open() has made the controller available and before the click, so that this
        // claim is timed with the case's own interval.
        Daily()->rewardIntervalHours = c.hours;
        Daily()->rewardIntervalMinutes = c.minutes;
        Daily()->rewardIntervalSeconds = c.seconds;
        DailyButton()->Click();
        RunPopUp();
        Wait(c.after);
        EXPECT_EQ(DailyCaption(), c.shown);
        // The caption is wrapped in a string so that the text is compared and not the two
        // pointers.
        EXPECT_EQ(DailyButton()->interactable, std::string(c.shown) == "CLAIM");
        Load("Empty");
        // Puts back the time the case waited, so every round claims at the same moment.
        clock().Set(kStart);
    }
}

// Offsets of two zones with summer time, changing at given UTC moments.
seconds BerlinLike(sys_seconds utc) {
    const sys_seconds summer = sys_days(year(2026) / March / 29) + hours(1);
    const sys_seconds winter = sys_days(year(2026) / October / 25) + hours(1);
    // The start of summer time is included and its end is not: at exactly 01:00 UTC on 29 March
    // the offset is already two hours, and at 01:00 UTC on 25 October it is one hour again.
    return utc >= summer && utc < winter ? hours(2) : hours(1);
}
seconds NewYorkLike(sys_seconds utc) {
    // Both changes fall at 02:00 local time, which is 07:00 UTC while the offset is minus five
    // hours and 06:00 UTC while it is minus four.
    const sys_seconds summer = sys_days(year(2026) / March / 8) + hours(7);
    const sys_seconds winter = sys_days(year(2026) / November / 1) + hours(6);
    return utc >= summer && utc < winter ? -hours(4) : -hours(5);
}

// Whatever the device clock does, the wait is the interval of real time,
// and never more than one interval.
TEST_F(DailyGift, TheWaitIsRealTimeAcrossClockChangesAndZones) {
    struct Case {
        const char* name;
        // Null stands for a fixed offset of one hour, set in the loop below.
        Clock::ZoneRule zone;
        sys_seconds claim;
        std::chrono::system_clock::duration
            move;           // the device clock moves this far after the claim
        const char* shown;  // then the button shows this
    };
    // Builds a moment in UTC, not local time, so a claim can be placed exactly before a zone's
    // change.
    const auto at = [](auto day, int h, int m = 0) {
        return sys_seconds(sys_days(day) + hours(h) + minutes(m));
    };
    // Take the claim at 00:00 UTC on 29 March: it is 01:00 in the Berlin-like zone, and three
    // hours later the local clock reads 05:00. Local arithmetic would count four hours gone and
    // show 02:00:00, while real time leaves 03:00:00. When the clock moves back an hour, seven
    // hours would remain, and the wait is cut to the six-hour interval.
    const Case cases[] = {
        {"moved forward past the moment", nullptr, at(year(2026) / March / 1, 12), hours(7),
         "CLAIM"},
        {"moved forward, not yet", nullptr, at(year(2026) / March / 1, 12), hours(5), "01:00:00"},
        {"moved back an hour", nullptr, at(year(2026) / March / 1, 12), -hours(1), "06:00:00"},
        {"moved back a week", nullptr, at(year(2026) / March / 1, 12), -hours(24 * 7), "06:00:00"},
        {"Berlin-like, into summer time", BerlinLike, at(year(2026) / March / 29, 0), hours(3),
         "03:00:00"},
        {"Berlin-like, into summer time, 6 h on", BerlinLike, at(year(2026) / March / 29, 0),
         hours(6), "CLAIM"},
        {"Berlin-like, into winter time", BerlinLike, at(year(2026) / October / 24, 23, 30),
         hours(5) + minutes(30), "00:30:00"},
        {"New York-like, into summer time", NewYorkLike, at(year(2026) / March / 8, 5),
         hours(5) + minutes(30), "00:30:00"},
        {"New York-like, into winter time", NewYorkLike, at(year(2026) / November / 1, 4), hours(6),
         "CLAIM"},
        {"New York-like, into winter time, 5 h on", NewYorkLike, at(year(2026) / November / 1, 4),
         hours(5), "01:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved::SetString(kKey, "");
        if (c.zone) {
            clock().SetZoneRule(c.zone);
        } else {
            // An offset other than zero matters even without a change: a moment written in local
            // time and read as UTC would be an hour out.
            clock().SetZoneOffset(hours(1));
        }
        clock().Set(Clock::TimePoint(c.claim));
        Open();
        DailyButton()->Click();
        RunPopUp();
        Wait(c.move);
        EXPECT_EQ(DailyCaption(), c.shown);
        Load("Empty");
    }
}

TEST_F(DailyGift, AStoredMomentFarAheadWaitsOneInterval) {
    // Written by a device whose clock ran a month ahead.
    const int64_t monthAhead = DateTimeCode::NowUtc() + 30 * DateTimeCode::kTicksPerDay;
    // Stored before Open(), so the controller meets the distant moment when it starts, as it would
    // at a launch.
    Saved::SetString(kKey, DateTimeCode::EncodeUtc(monthAhead));
    Open();
    EXPECT_EQ(Daily()->TimeUntilReward(), 6 * 3600 * DateTimeCode::kTicksPerSecond);
    EXPECT_EQ(DailyCaption(), "06:00:00");
    // This tells a corrected moment from a limited display. If the thirty days were merely capped
    // on each reading, the caption would still say 06:00:00 after five hours.
    Wait(hours(5));
    EXPECT_EQ(DailyCaption(), "01:00:00") << "the wait does not slide with the clock";
    Wait(hours(1));
    EXPECT_EQ(DailyCaption(), "CLAIM");
    // The wait was read several times above, yet the line appears once, so the correction is made
    // and logged a single time.
    EXPECT_EQ(LogLines("more than one interval ahead"), 1);
}

TEST_F(DailyGift, BadBoundsAreClampedWithOneLogLine) {
    struct Case {
        int min, max, wantMin, wantMax;
    };
    // A negative bound is raised to 0 first, and a maximum below the minimum is raised to the
    // minimum: 50 to 20 becomes 50 to 50, and -5 to -1 becomes 0 to 0. The last pair is valid and
    // must stay silent.
    const Case cases[] = {{50, 20, 50, 50}, {-10, 20, 0, 20}, {-5, -1, 0, 0}, {20, 50, 20, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " to " + std::to_string(c.max));
        ClearCapturedLog();
        // The bounds come in through scene data and not by setting the fields, so the clamping
        // that belongs to loading is what gets exercised.
        const std::string json = R"({"objects": [{"name": "Clock", "components": [
            {"type": "DailyRewardController", "minRewardCoinValue": )" +
                                 std::to_string(c.min) + R"(, "maxRewardCoinValue": )" +
                                 std::to_string(c.max) + "}]}]}";
        LoadObjectsFromString(engine, json, "bounds");
        ASSERT_TRUE(Daily());
        EXPECT_EQ(Daily()->minRewardCoinValue, c.wantMin);
        EXPECT_EQ(Daily()->maxRewardCoinValue, c.wantMax);
        EXPECT_EQ(LogLines("reward bounds"), c.min == c.wantMin && c.max == c.wantMax ? 0 : 1);
        // The draw is random, so it is sampled forty times. Where the bounds are equal, each draw
        // has to be that one value.
        for (int i = 0; i < 40; ++i) {
            const int drawn = Daily()->GetRandomRewardCoins();
            ASSERT_TRUE(drawn >= c.wantMin && drawn <= c.wantMax) << drawn;
        }
        // The clock survives a change of screen, so loading an empty scene would not remove it. It
        // is destroyed by hand, and the step lets that take effect before Daily() looks for the
        // next one.
        engine.Destroy(Daily()->gameObject());
        Step();
    }
}

TEST_F(DailyGift, ThePopUpCountsUpOneStepAFrameAndRefusesToCloseMeanwhile) {
    Open();
    GameObject* popUp = Obj("/RewardPopup");
    popUp->SetActive(true);
    PopUp()->Reward(45);
    // Had this call replaced or extended the first, the list of labels would not end at 45.
    PopUp()->Reward(10);  // ignored: one is running
    std::vector<std::string> labels;
    bool boxSeen = false, congratsEarly = false, burst = false, popped = false;
    Animator* rays = Obj("/RewardPopup/Sunburst")->GetComponent<Animator>();
    Animator* amount = Obj("/RewardPopup/Reward")->GetComponent<Animator>();
    // The cap is about 6.7 seconds at 60 frames a second, so a pop-up that never finishes fails
    // the checks below and does not hang the test.
    for (int i = 0; i < 400 && PopUp()->isRewarding; ++i) {
        Step(1.0 / 60);
        boxSeen |= Shown("/RewardPopup/GiftBox");
        burst |= rays->IsInState("Burst");
        popped |= amount->IsInState("Pop");
        // The list is still empty only on the first frame that shows the amount, so this samples
        // the congratulations once, at the start of the count. It has to stand before the push
        // below.
        if (Shown("/RewardPopup/Reward") && labels.empty())
            congratsEarly = Shown("/RewardPopup/CongratsText");
        if (Shown("/RewardPopup/Reward") && (labels.empty() || labels.back() != Amount()))
            labels.push_back(Amount());
        // Close() works once the animation is over, so calling it on that last frame would hide
        // the pop-up that the assertion and the later checks expect to see.
        if (!PopUp()->isRewarding) break;
        PopUp()->Close();  // ignored while it animates
        ASSERT_TRUE(popUp->activeSelf());
    }
    EXPECT_TRUE(boxSeen);
    EXPECT_FALSE(congratsEarly);
    ASSERT_EQ(labels.size(), 45u);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(labels[static_cast<size_t>(i)], "+" + std::to_string(i + 1));
    EXPECT_TRUE(Shown("/RewardPopup/CongratsText"));
    EXPECT_TRUE(Shown("/RewardPopup/Sunburst"));
    EXPECT_TRUE(burst) << "the rays' burst started with them";
    EXPECT_TRUE(popped) << "the amount fired \"Reward\"";
    EXPECT_EQ(Saved::Gold(), 0) << "the pop-up only shows: its opener credits";
    Run(1.5);
    EXPECT_FALSE(popUp->activeSelf()) << "it closes itself a second after the animation";
}

TEST_F(DailyGift, APopUpSwitchedOffMidAnimationTakesTheNextReward) {
    Open();
    GameObject* popUp = Obj("/RewardPopup");
    popUp->SetActive(true);
    PopUp()->Reward(20);
    Run(0.5);
    // Switching off has to clear isRewarding as well as stop the animation; otherwise the click
    // below would be refused as busy and credit nothing.
    popUp->SetActive(false);
    EXPECT_FALSE(PopUp()->isRewarding);
    DailyButton()->Click();
    EXPECT_TRUE(PopUp()->isRewarding);
    EXPECT_GT(Saved::Gold(), 0);
}

}  // namespace
}  // namespace pg::test
