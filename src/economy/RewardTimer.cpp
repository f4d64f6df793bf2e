#include "economy/RewardTimer.h"

#include <algorithm>
#include <cstdio>

#include "gamebase/DateTimeCode.h"
#include "gamebase/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace pg {

void RewardTimer::Awake() {
    // Bounds from the scene data that cannot be drawn from are mended once,
    // here, so every screen reads the same ones.
    const int32_t min = std::max(minRewardCoinValue, 0);
    const int32_t max = std::max(maxRewardCoinValue, min);
    if (min != minRewardCoinValue || max != maxRewardCoinValue) {
        DeviceLog().warn("{}: reward bounds {} to {} clamped to {} to {}", name_,
                         minRewardCoinValue, maxRewardCoinValue, min, max);
        minRewardCoinValue = min;
        maxRewardCoinValue = max;
    }
}

int64_t RewardTimer::IntervalTicks() const {
    const int64_t seconds =
        (int64_t{rewardIntervalHours} * 60 + rewardIntervalMinutes) * 60 + rewardIntervalSeconds;
    return std::max<int64_t>(seconds, 0) * DateTimeCode::kTicksPerSecond;
}

int64_t RewardTimer::NextRewardUtc() const {
    const int64_t now = DateTimeCode::NowUtc();
    const std::string* text = Saved::FindString(key_);
    const int64_t stored = DateTimeCode::ReadUtcOrNow(key_, text ? *text : std::string_view());
    const int64_t latest = now + IntervalTicks();
    if (stored <= latest) return stored;
    // Written by a clock that ran ahead, or this one was put back: the wait
    // starts again from now, stored, so it does not slide with the clock.
    DeviceLog().warn("{}: the next reward was more than one interval ahead; it waits one interval",
                     name_);
    Saved::SetString(key_.c_str(), DateTimeCode::EncodeUtc(latest));
    Saved::Save();
    return latest;
}

int64_t RewardTimer::NextRewardTime() const {
    return DateTimeCode::UtcToLocal(NextRewardUtc());
}

int64_t RewardTimer::TimeUntilReward() const {
    return NextRewardUtc() - DateTimeCode::NowUtc();
}

int RewardTimer::GetRandomRewardCoins() const {
    // Fields written after Awake are read as Awake would have mended them.
    const int32_t min = std::max(minRewardCoinValue, 0);
    return Random::Range(min, std::max(maxRewardCoinValue, min));
}

void RewardTimer::ResetNextRewardTime() {
    StoreNextRewardTime(DateTimeCode::NowUtc() + IntervalTicks(), true);
}

void RewardTimer::ResetNextRewardTimeAndCredit(int gold) {
    StoreNextRewardTime(DateTimeCode::NowUtc() + IntervalTicks(), false);
    Saved::AddGold(gold);
}

void RewardTimer::StoreNextRewardTime(int64_t utcTicks, bool save) {
    Saved::SetString(key_.c_str(), DateTimeCode::EncodeUtc(utcTicks));
    if (save) Saved::Save();
}

std::string RewardCountdown(int64_t ticks) {
    // Each part truncated toward zero, as a duration's components are.
    const int64_t seconds = ticks / DateTimeCode::kTicksPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

}  // namespace pg
