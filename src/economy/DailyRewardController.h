#pragma once
// The reward clock of the daily gift of the home screen. One instance survives scene
// loads; a later copy removes its own object at once.
#include "economy/RewardTimer.h"
#include "gamebase/SaveKeys.h"

namespace pg {

class DailyRewardController : public RewardTimer {
  public:
    static Ref<DailyRewardController>& Instance();
    static constexpr const char* NextFreeAdsRewardTimePPK = SaveKeys::NextFreeAdsRewardTimePPK;

    DailyRewardController() : RewardTimer(NextFreeAdsRewardTimePPK, "DailyRewardController") {
        rewardIntervalHours = 6;
        minRewardCoinValue = 20;
        maxRewardCoinValue = 50;
    }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace pg
