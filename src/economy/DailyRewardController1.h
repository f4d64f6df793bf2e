#pragma once
// The reward clock of the cooldown of the free-coin adverts, shared by both of their buttons. One
// instance survives scene loads; a later copy removes its own object at once.
#include "economy/RewardTimer.h"
#include "gamebase/SaveKeys.h"

namespace pg {

class DailyRewardController1 : public RewardTimer {
  public:
    static Ref<DailyRewardController1>& Instance();
    static constexpr const char* NextRewardTimePPK = SaveKeys::NextRewardTimePPK;

    DailyRewardController1() : RewardTimer(NextRewardTimePPK, "DailyRewardController1") {
        rewardIntervalHours = 24;
        minRewardCoinValue = 5;
        maxRewardCoinValue = 20;
    }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace pg
