/*
 * Checks how a local date and time, held as a count of ticks, becomes saved decimal text and is
 * read back. Encode moves local ticks to UTC by the zone in force and sets bit 63; Decode reverses
 * this and gives no value for damaged text, where ReadOrNow falls back to the present. The zone
 * comes from TZ or from the engine's clock, so a test that depends on one sets it before it
 * encodes or decodes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "gamebase/DateTimeCode.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Clock.h"

namespace pg {
namespace {

using namespace DateTimeCode;

// Sets the process's zone for one test and restores it after.
class Zone {
  public:
    explicit Zone(const char* tz) {
        // The old value is copied because the pointer from getenv may no longer hold after setenv.
        // hadOld_ tells an unset TZ from an empty one, so the destructor can restore either.
        if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        if (hadOld_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::string old_;
    bool hadOld_ = false;
};

TEST(DateTimeCode, CalendarTicksMatchKnownValues) {
    EXPECT_EQ(TicksOf(1, 1, 1), 0);
    EXPECT_EQ(TicksOf(1970, 1, 1), kUnixEpochTicks);
    EXPECT_EQ(TicksOf(2024, 3, 10, 12), 638456688000000000);
    EXPECT_EQ(TicksOf(9999, 12, 31, 23, 59, 59) + kTicksPerSecond - 1, kMaxTicks);
}

struct EncodeCase {
    const char* zone;
    int64_t local;
    const char* text;
};

TEST(DateTimeCode, EncodesTheUtcMomentWithBit63Set) {
    // At UTC+9 noon is saved as 03:00 UTC, 324000000000 ticks less than in the first case. The
    // last case gives 5 h - 9 h = -4 h, or -144000000000 ticks, before the correction.
    const EncodeCase cases[] = {
        {"UTC0", TicksOf(2024, 3, 10, 12), "-8584915348854775808"},
        {"JST-9", TicksOf(2024, 3, 10, 12), "-8584915672854775808"},
        // Before the zone's offset is reached, UTC would be negative: 2^62 is added.
        {"JST-9", TicksOf(1, 1, 1, 5), "-4611686162427387904"},
    };
    for (const auto& c : cases) {
        Zone z(c.zone);
        EXPECT_EQ(Encode(c.local), c.text) << c.zone;
        EXPECT_EQ(Decode(c.text), c.local) << c.zone;
    }
}

TEST(DateTimeCode, MomentWrittenInOneZoneReadsAsTheSameInstantInAnother) {
    std::string text;
    {
        Zone z("JST-9");
        text = Encode(TicksOf(2024, 7, 1, 12));  // 03:00 UTC
    }
    // The first Zone has ended here, so the text alone carries the moment: 03:00 UTC less four
    // hours is 23:00 on 30 June.
    Zone z("EST5EDT,M3.2.0,M11.1.0");  // summer time there: UTC-4
    EXPECT_EQ(Decode(text), TicksOf(2024, 6, 30, 23));
}

TEST(DateTimeCode, ValuesWithBit63ClearAreTicksWithoutZone) {
    Zone z("JST-9");
    const int64_t t = TicksOf(2030, 6, 1, 8);
    EXPECT_EQ(Decode(std::to_string(t)), t);                       // no zone stated
    EXPECT_EQ(Decode(std::to_string(t | (int64_t{1} << 62))), t);  // bit 62: UTC kind
}

TEST(DateTimeCode, DamagedEntriesReadAsNowAndAreLogged) {
    const char* damaged[] = {"abc",
                             "12x",
                             "+5",
                             " 5",
                             "99999999999999999999",
                             "4611686018427387903" /* ticks past year 9999 */};
    CaptureLog(true);
    for (const char* text : damaged) {
        EXPECT_FALSE(Decode(text).has_value()) << text;
        // Drops whatever the direct Decode may have logged, so that the one entry counted below
        // comes from ReadOrNow.
        ClearCapturedLog();
        const int64_t before = NowLocal();
        const int64_t read = ReadOrNow("VELOX_NEXT_FREE_REWARD_TIME", text);
        EXPECT_GE(read, before) << text;
        EXPECT_LE(read, NowLocal()) << text;
        ASSERT_EQ(CapturedLog().size(), 1u) << text;
        EXPECT_NE(CapturedLog()[0].find("VELOX_NEXT_FREE_REWARD_TIME"), std::string::npos);
    }
    ClearCapturedLog();
    ReadOrNow("k", "");  // absent is no fault: not logged
    EXPECT_TRUE(CapturedLog().empty());
    CaptureLog(false);
}

// Reward times read the engine's clock, which a test sets and moves; the
// system's clock and zone serve only when nothing is set.
TEST(DateTimeCode, NowIsTheEnginesClockInItsZone) {
    Engine engine;
    Clock& clock = engine.Get<Clock>();
    using namespace std::chrono;
    // 23:30 UTC with an offset of two hours is 01:30 on the next day, so the date has to roll over
    // too.
    clock.Set(Clock::TimePoint(sys_days(year(2026) / December / 24) + hours(23) + minutes(30)));
    clock.SetZoneOffset(hours(2));
    EXPECT_EQ(NowLocal(), TicksOf(2026, 12, 25, 1, 30));
    clock.Advance(minutes(45));
    EXPECT_EQ(NowLocal(), TicksOf(2026, 12, 25, 2, 15));
    EXPECT_EQ(Decode(Encode(NowLocal())), NowLocal());
    EXPECT_EQ(LocalToUtc(NowLocal()), TicksOf(2026, 12, 25, 0, 15));
    clock.SetZoneOffset(std::nullopt);
    clock.Follow();
    EXPECT_GT(NowLocal(), TicksOf(2026, 1, 1)) << "the system clock again";
}

TEST(DateTimeCode, NowRoundTripsThroughTheSavedForm) {
    Zone z("EST5EDT,M3.2.0,M11.1.0");
    const int64_t now = NowLocal();
    EXPECT_EQ(Decode(Encode(now)), now);
}

}  // namespace
}  // namespace pg
