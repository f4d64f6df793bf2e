#pragma once
// The reward clock of the daily gift of the home screen. One instance survives scene
// loads; a later copy removes its own object at once.
#include "economy/KeptRewardTimer.h"
#include "gamebase/SaveKeys.h"

namespace pg {

class DailyRewardController : public KeptRewardTimer<DailyRewardController> {
  public:
    static Ref<DailyRewardController>& Instance();
    static constexpr const char* NextFreeAdsRewardTimePPK = SaveKeys::NextFreeAdsRewardTimePPK;

    DailyRewardController()
        : KeptRewardTimer(NextFreeAdsRewardTimePPK, "DailyRewardController", 6, 20, 50) {}
};

}  // namespace pg
