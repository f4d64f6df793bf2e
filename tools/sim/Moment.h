#pragma once
// A moment of the wall clock as the simulator takes it and records it:
// ISO-8601 text with its offset from UTC, the offset being the run's local
// zone ("2026-01-05T09:30:00+02:00"; "Z" is UTC).
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace pg::sim {

struct Moment {
    std::chrono::system_clock::time_point utc;
    std::chrono::seconds zone{0};  // the local zone's offset from UTC
};

// YYYY-MM-DDTHH:MM[:SS[.fraction]] then Z or +HH:MM / -HH:MM (or +HHMM,
// +HH), a date from 1970 to 2199. False for anything else.
bool ParseMoment(std::string_view text, Moment& out);
// The same text back, to the millisecond, in the moment's own zone.
std::string FormatMoment(const Moment& m);
// Now, in the system's zone at this moment, to the millisecond.
Moment SystemNow();

inline constexpr const char* kMomentExample = "2026-01-05T09:30:00Z or 2026-01-05T09:30:00+02:00";

}  // namespace pg::sim
