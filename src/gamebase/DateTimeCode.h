#pragma once
// The text form of the saved reward times: the decimal of a signed 64-bit
// value whose low 62 bits count 100 ns ticks since 0001-01-01 and whose top
// bits say how to read them (bit 63: UTC, shown in local time on reading).
// Moments are local wall-clock ticks throughout, as the game compares them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pg::DateTimeCode {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999

// The local zone's offset from UTC at a UTC moment, in ticks.
int64_t LocalOffsetAt(int64_t utcTicks);
int64_t UtcToLocal(int64_t utcTicks);
int64_t LocalToUtc(int64_t localTicks);
// The device's local clock now.
int64_t NowLocal();

// Writes a local moment in the saved form.
std::string Encode(int64_t localTicks);
// Reads the saved form back into a local moment; nullopt for text that is
// not a 64-bit decimal or a moment outside years 1 to 9999.
std::optional<int64_t> Decode(std::string_view text);
// As the game reads an entry: absent or empty means now; so does a damaged
// entry, which is also logged with its key.
int64_t ReadOrNow(std::string_view key, std::string_view text);

// The same in UTC, for waits that a change of zone or summer time must not
// stretch: the UTC moment now, and a saved entry read as a UTC moment
// (a value of no stated zone is taken as local).
int64_t NowUtc();
std::string EncodeUtc(int64_t utcTicks);
std::optional<int64_t> DecodeUtc(std::string_view text);
int64_t ReadUtcOrNow(std::string_view key, std::string_view text);

// Ticks of a calendar moment (proleptic Gregorian, no zone).
int64_t TicksOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace pg::DateTimeCode
