#pragma once
// The reward clock of the cooldown of the free-coin adverts, shared by both of their buttons. One
// instance survives scene loads; a later copy removes its own object at once.
#include "economy/KeptRewardTimer.h"
#include "gamebase/SaveKeys.h"

namespace pg {

class DailyRewardController1 : public KeptRewardTimer<DailyRewardController1> {
  public:
    static Ref<DailyRewardController1>& Instance();
    static constexpr const char* NextRewardTimePPK = SaveKeys::NextRewardTimePPK;

    DailyRewardController1()
        : KeptRewardTimer(NextRewardTimePPK, "DailyRewardController1", 24, 5, 20) {}
};

}  // namespace pg
