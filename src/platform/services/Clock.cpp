#include "platform/services/Clock.h"

#include <ctime>

namespace pg {

Clock& Clock::Current() {
    if (Engine::HasCurrent()) return Engine::Current().Get<Clock>();
    // Outside an engine: the thread's own, so a test that sets it moves no
    // other thread's clock.
    thread_local Clock system;
    return system;
}

Clock::TimePoint Clock::UtcNow() const {
    return set_ ? *set_ : std::chrono::system_clock::now();
}

std::chrono::seconds Clock::LocalOffsetAt(std::chrono::sys_seconds utc) const {
    if (zone_) return *zone_;
    if (rule_) return rule_(utc);
    const std::time_t t = static_cast<std::time_t>(utc.time_since_epoch().count());
    std::tm local{};
    // A moment the platform cannot convert is treated as UTC.
    if (!localtime_r(&t, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

void Clock::Advance(std::chrono::system_clock::duration by) {
    // On a running clock this also stops it, at the present moment plus `by`.
    set_ = UtcNow() + by;
}

}  // namespace pg
