/*
 * Reads and writes ISO-8601 moments, and takes the system's current one. ParseMoment walks the
 * text once with a single cursor that Digits and Char move forward, checks the ranges, then takes
 * the zone off the local time to get UTC; FormatMoment adds the zone back. UTC and offset are kept
 * apart, so a moment prints in the zone it was given in.
 */
#include "Moment.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace pg::sim {
namespace {

using namespace std::chrono;

// Exactly `digits` decimal digits at `at`, advancing it.
bool Digits(std::string_view text, size_t& at, size_t digits, int& out) {
    // A text that is too short fails before anything is written; a non-digit fails with the cursor
    // unmoved, though out may hold part of a number.
    if (at + digits > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    at += digits;
    return true;
}

bool Char(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

bool ParseMoment(std::string_view text, Moment& out) {
    size_t at = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, at, 4, y) || !Char(text, at, '-') || !Digits(text, at, 2, mo) ||
        !Char(text, at, '-') || !Digits(text, at, 2, d) || !Char(text, at, 'T') ||
        !Digits(text, at, 2, h) || !Char(text, at, ':') || !Digits(text, at, 2, mi))
        return false;
    milliseconds fraction{0};
    if (Char(text, at, ':')) {
        if (!Digits(text, at, 2, s)) return false;
        if (Char(text, at, '.')) {
            // Any number of digits; what is past the millisecond is dropped.
            const size_t from = at;
            int ms = 0;
            // The first three digits count and a shorter fraction is padded: .5 gives 5, then 50,
            // then 500 ms, while .1239 gives 123.
            for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
                if (at - from < 3) ms = ms * 10 + (text[at] - '0');
            if (at == from) return false;
            for (size_t k = at - from; k < 3; ++k) ms *= 10;
            fraction = milliseconds(ms);
        }
    }
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)),
                              day(static_cast<unsigned>(d))};
    // date.ok() refuses days the calendar lacks, such as 02-30. The year limit applies to the
    // local date, before the zone is taken off.
    if (y < 1970 || y > 2199 || !date.ok() || h > 23 || mi > 59 || s > 59) return false;
    seconds zone{0};
    if (!Char(text, at, 'Z')) {
        if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
        const int sign = text[at++] == '+' ? 1 : -1;
        int zh = 0, zm = 0;
        if (!Digits(text, at, 2, zh)) return false;
        if (at < text.size()) {
            // The result is ignored because the colon is optional: +0200 and +02:00 both give 7200
            // s.
            Char(text, at, ':');
            if (!Digits(text, at, 2, zm)) return false;
        }
        if (zh > 18 || zm > 59) return false;
        zone = seconds(sign * (zh * 3600 + zm * 60));
    }
    if (at != text.size()) return false;
    // Every check has passed by here, so a refused text leaves out as it was. 09:30 at +02:00
    // becomes 07:30 UTC.
    const sys_seconds local = sys_days(date) + hours(h) + minutes(mi) + seconds(s);
    out.utc = time_point_cast<system_clock::duration>(local - zone + fraction);
    out.zone = zone;
    return true;
}

std::string FormatMoment(const Moment& m) {
    const auto local = time_point_cast<milliseconds>(m.utc) + m.zone;
    // floor rather than a cast: a time before 1970 must fall on the earlier day, or the time of
    // day would be negative.
    const sys_days day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss time(local - day);
    const long zone = static_cast<long>(m.zone.count());
    char text[96];
    char offset[40] = "Z";
    // The sign is printed apart from the size: -19800 s gives 5 and 330 % 60 = 30, so -05:30.
    if (zone != 0)
        std::snprintf(offset, sizeof offset, "%c%02ld:%02ld", zone < 0 ? '-' : '+',
                      std::labs(zone) / 3600, std::labs(zone) / 60 % 60);
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ld%s",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()),
                  static_cast<long>(time.subseconds().count()), offset);
    return text;
}

Moment SystemNow() {
    Moment m;
    m.utc = time_point_cast<milliseconds>(system_clock::now());
    const std::time_t t = system_clock::to_time_t(m.utc);
    std::tm local{};
    // If the conversion fails the zone stays 0, which prints as Z.
    if (localtime_r(&t, &local)) m.zone = seconds(local.tm_gmtoff);
    return m;
}

}  // namespace pg::sim
