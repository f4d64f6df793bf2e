#pragma once
// The reward timer both reward clocks are made of: the moment from which the
// next reward may be taken, kept in the saved store under the clock's own
// key, and the bounds the reward amount is drawn from. It keeps no time in
// memory: every query reads the store afresh.
//
// Waits are measured in UTC, so a change of zone or of summer time neither
// stretches nor shortens them; a stored moment more than one interval ahead
// (the device clock was put back) waits one interval, no more.
#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"

namespace pg {

class RewardTimer : public Behaviour {
  public:
    RewardTimer(const char* key, const char* name) : key_(key), name_(name) {}

    bool disable = false;  // the screens of this clock neither show nor update their button
    int32_t rewardIntervalHours = 0;
    int32_t rewardIntervalMinutes = 0;
    int32_t rewardIntervalSeconds = 0;
    int32_t minRewardCoinValue = 0;  // bounds of the reward, both included
    int32_t maxRewardCoinValue = 0;

    void Fields(FieldVisitor& v) override {
        v("disable", disable);
        v("rewardIntervalHours", rewardIntervalHours);
        v("rewardIntervalMinutes", rewardIntervalMinutes);
        v("rewardIntervalSeconds", rewardIntervalSeconds);
        v("minRewardCoinValue", minRewardCoinValue);
        v("maxRewardCoinValue", maxRewardCoinValue);
    }
    void Methods(MethodTable& m) override {
        m.Add("ResetNextRewardTime", &RewardTimer::ResetNextRewardTime);
    }

    void Awake() override;

    // The stored moment as local ticks; now when nothing is stored.
    int64_t NextRewardTime() const;
    // Ticks left until the next reward (zero or less: it may be taken).
    int64_t TimeUntilReward() const;
    bool CanRewardNow() const { return TimeUntilReward() <= 0; }
    // From the minimum to the maximum, both included.
    int GetRandomRewardCoins() const;
    // A drawn amount rounded down to a multiple of 5, as the screens show it.
    int DrawShownReward() const { return GetRandomRewardCoins() / 5 * 5; }
    // The next reward from now plus the interval; saved.
    void ResetNextRewardTime();
    // The same, and `gold` credited, in one save: a crash or a closed screen
    // after it loses neither and doubles neither.
    void ResetNextRewardTimeAndCredit(int gold);

    int64_t IntervalTicks() const;

  private:
    std::string key_;  // made once: a frame's reads copy nothing
    const char* name_;
    int64_t NextRewardUtc() const;
    void StoreNextRewardTime(int64_t utcTicks, bool save);
};

// "hh:mm:ss" of a wait in ticks: the hours within the day, whole days not shown.
std::string RewardCountdown(int64_t ticks);

}  // namespace pg
