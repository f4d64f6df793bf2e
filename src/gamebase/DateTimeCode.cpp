/*
 * Converts between calendar dates, tick counts and the text kept for saved times. Writing takes a
 * local moment to UTC and then to tagged bits; reading undoes this with the zone offset in force
 * at that moment, so both directions rest on LocalOffsetAt and the current Clock. Text that cannot
 * be read comes back as nullopt, which the two OrNow readers turn into the present moment.
 */
#include "gamebase/DateTimeCode.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/services/Clock.h"

namespace pg::DateTimeCode {
namespace {

constexpr uint64_t kBit62 = uint64_t{1} << 62;
constexpr uint64_t kBit63 = uint64_t{1} << 63;
constexpr uint64_t kLow62 = kBit62 - 1;

// Days from 0001-01-01 to a civil date (after H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end and needs no special case.
    // For 1970-01-01, y becomes 1969, era 4, yoe 369 and doy 306, giving 0 days from 1970 and
    // 719162 from year 1.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysFromUnix = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysFromUnix + kUnixEpochTicks / kTicksPerDay;
}

// Rounds down where plain division rounds toward zero: -15,000,000 ticks make -2 seconds, not -1,
// so moments before 1970 fall in the right second.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

int64_t TicksOf(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
               kTicksPerDay +
           ((hour * 60 + minute) * 60 + second) * kTicksPerSecond;
}

int64_t LocalOffsetAt(int64_t utcTicks) {
    const std::chrono::sys_seconds utc{
        std::chrono::seconds(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond))};
    return Clock::Current().LocalOffsetAt(utc).count() * kTicksPerSecond;
}

int64_t UtcToLocal(int64_t utcTicks) {
    return utcTicks + LocalOffsetAt(utcTicks);
}

int64_t LocalToUtc(int64_t localTicks) {
    // The offset belongs to the UTC moment, which is what we look for: two
    // rounds settle it except inside a clock change.
    int64_t utc = localTicks - LocalOffsetAt(localTicks);
    // If a zone goes from +1 to +2 hours at 01:00 UTC, local 01:30 first gives 23:30 by +2; this
    // round corrects it to 00:30 by +1.
    utc = localTicks - LocalOffsetAt(utc);
    return utc;
}

int64_t NowUtc() {
    using namespace std::chrono;
    const int64_t sinceEpoch = duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(
                                   Clock::Current().UtcNow().time_since_epoch())
                                   .count();
    return kUnixEpochTicks + sinceEpoch;
}

int64_t NowLocal() {
    return UtcToLocal(NowUtc());
}

std::string Encode(int64_t localTicks) {
    return EncodeUtc(LocalToUtc(localTicks));
}

std::string EncodeUtc(int64_t u) {
    // In a zone ahead of UTC the first hours of year 1 are negative in UTC. They wrap to the top
    // day of the 62 bits, beyond kMaxTicks, where the readers know them as negative: -1 is stored
    // as 2^62 - 1.
    if (u < 0) u += static_cast<int64_t>(kBit62);
    const uint64_t e = (static_cast<uint64_t>(u) & kLow62) | kBit63;
    return std::to_string(static_cast<int64_t>(e));
}

std::optional<int64_t> Decode(std::string_view text) {
    int64_t e = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, e);
    if (ec != std::errc() || ptr != end || text.empty() || text.front() == '+') return std::nullopt;
    const uint64_t bits = static_cast<uint64_t>(e);
    int64_t ticks;
    if (bits & kBit63) {
        int64_t u = static_cast<int64_t>(bits & kLow62);
        if (u > static_cast<int64_t>(kBit62) - kTicksPerDay) u -= static_cast<int64_t>(kBit62);
        ticks = UtcToLocal(u);
        // A zone behind UTC can take the first hours of year 1 below zero; adding a day keeps the
        // time of day.
        if (ticks < 0) ticks += kTicksPerDay;
    } else {
        ticks = static_cast<int64_t>(bits & kLow62);
    }
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return ticks;
}

std::optional<int64_t> DecodeUtc(std::string_view text) {
    const std::optional<int64_t> local = Decode(text);
    if (!local) return std::nullopt;
    int64_t e = 0;
    std::from_chars(text.data(), text.data() + text.size(), e);
    const uint64_t bits = static_cast<uint64_t>(e);
    if (!(bits & kBit63)) return LocalToUtc(*local);
    // The stored UTC moment itself: going through local time would be
    // ambiguous in the hour a clock is put back.
    int64_t u = static_cast<int64_t>(bits & kLow62);
    if (u > static_cast<int64_t>(kBit62) - kTicksPerDay) u -= static_cast<int64_t>(kBit62);
    // Stricter than Decode, which accepts a UTC moment just before year 1 when its local time
    // falls inside.
    if (u < 0 || u > kMaxTicks) return std::nullopt;
    return u;
}

int64_t ReadUtcOrNow(std::string_view key, std::string_view text) {
    if (text.empty()) return NowUtc();
    if (auto t = DecodeUtc(text)) return *t;
    DeviceLog().warn("saved time '{}' holds '{}', which is no moment; reading it as now",
                     EscapeForLog(key), EscapeForLog(text));
    return NowUtc();
}

int64_t ReadOrNow(std::string_view key, std::string_view text) {
    if (text.empty()) return NowLocal();
    if (auto t = Decode(text)) return *t;
    DeviceLog().warn("saved time '{}' holds '{}', which is no moment; reading it as now",
                     EscapeForLog(key), EscapeForLog(text));
    return NowLocal();
}

}  // namespace pg::DateTimeCode
