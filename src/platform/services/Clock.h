#pragma once
// Wall-clock time for the game: the UTC moment now and the local zone. It
// reads the system clock and zone unless set: a test or the simulator can
// set it to a moment, where it stands until moved, and fix the zone's
// offset. Game code reads dates only here (reward timers, saved moments).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/Engine.h"

namespace pg {

class Clock : public EngineService {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The running engine's clock, or the system's when no engine runs.
    static Clock& Current();

    TimePoint UtcNow() const;
    // The local zone's offset from UTC at a UTC moment (in whole seconds,
    // so any date of the calendar fits).
    std::chrono::seconds LocalOffsetAt(std::chrono::sys_seconds utc) const;

    // Stops the clock at `utc`; Advance moves it on.
    void Set(TimePoint utc) { set_ = utc; }
    void Advance(std::chrono::system_clock::duration by);
    // The system clock again.
    void Follow() { set_.reset(); }
    // A zone with this fixed offset in place of the system's; nullopt: the system's.
    void SetZoneOffset(std::optional<std::chrono::seconds> offset) {
        zone_ = offset;
        rule_ = nullptr;
    }
    // A zone whose offset changes with the moment (summer time), in place of
    // the system's; an empty rule: the system's.
    using ZoneRule = std::function<std::chrono::seconds(std::chrono::sys_seconds utc)>;
    void SetZoneRule(ZoneRule rule) {
        rule_ = std::move(rule);
        zone_.reset();
    }

  private:
    std::optional<TimePoint> set_;
    std::optional<std::chrono::seconds> zone_;
    ZoneRule rule_;
};

}  // namespace pg
