// The wall-clock moments the simulator takes (--clock) and records: ISO-8601
// with the run's zone, read to the millisecond and written back the same.
#include <gtest/gtest.h>

#include "Moment.h"

namespace pg::sim {
namespace {

using namespace std::chrono;

TEST(SimMoment, ReadsAMomentAndItsZoneAndWritesThemBack) {
    struct Case {
        const char* text;
        int64_t unixMs;
        int zoneSeconds;
        const char* written;
    };
    // Cases two and three name one instant in two zones: 10:00 at +02:00 is 08:00Z, so unixMs
    // agrees while zoneSeconds and the written text differ. In the fourth, .9999 is cut to .999,
    // since rounding up would carry into the next day; its -0530 puts the instant at 05:29:59.999Z
    // on 1 March.
    for (const Case& c : {
             Case{"1970-01-01T00:00Z", 0, 0, "1970-01-01T00:00:00.000Z"},
             Case{"2026-03-01T10:00:00+02:00", 1772352000000, 7200,
                  "2026-03-01T10:00:00.000+02:00"},
             Case{"2026-03-01T08:00:00Z", 1772352000000, 0, "2026-03-01T08:00:00.000Z"},
             Case{"2024-02-29T23:59:59.9999-0530", 1709270999999, -19800,
                  "2024-02-29T23:59:59.999-05:30"},
             Case{"2026-12-31T23:30:00.25-01", 1798763400250, -3600,
                  "2026-12-31T23:30:00.250-01:00"},
         }) {
        SCOPED_TRACE(c.text);
        Moment m;
        ASSERT_TRUE(ParseMoment(c.text, m));
        EXPECT_EQ(duration_cast<milliseconds>(m.utc.time_since_epoch()).count(), c.unixMs);
        EXPECT_EQ(m.zone.count(), c.zoneSeconds);
        EXPECT_EQ(FormatMoment(m), c.written);
        // The written form must itself be readable, and reading it must lose nothing more: digits
        // past the millisecond went in the first reading.
        Moment again;
        ASSERT_TRUE(ParseMoment(FormatMoment(m), again));
        EXPECT_EQ(again.utc, m.utc);
        EXPECT_EQ(again.zone, m.zone);
    }
}

TEST(SimMoment, RefusesWhatIsNoMoment) {
    // Dates are held to the calendar (no 30 February), the zone must be given, and text left over
    // after it is refused, as in Zulu. The second before 1970 is out, though 1970-01-01T00:00Z
    // itself is read.
    for (const char* text :
         {"", "2026-03-01", "2026-03-01T10:00", "2026-03-01 10:00:00Z", "2026-02-30T10:00:00Z",
          "2026-13-01T10:00:00Z", "2026-03-01T24:00:00Z", "2026-03-01T10:60:00Z",
          "2026-03-01T10:00:60Z", "2026-03-01T10:00:00.Z", "2026-03-01T10:00:00+19:00",
          "2026-03-01T10:00:00+02:0", "2026-03-01T10:00:00Zulu", "1969-12-31T23:59:59Z",
          "2200-01-01T00:00:00Z", "+2026-03-01T10:00:00Z", "2026-3-1T10:00:00Z"}) {
        Moment m;
        EXPECT_FALSE(ParseMoment(text, m)) << text;
    }
}

}  // namespace
}  // namespace pg::sim
