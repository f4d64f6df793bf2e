/*
 * Uses its own slot, apart from the daily gift's, so neither clock replaces the other.
 */
#include "economy/DailyRewardController1.h"

#include "economy/EconomyServices.h"
#include "platform/core/Engine.h"

namespace pg {

Ref<DailyRewardController1>& DailyRewardController1::Instance() {
    return Engine::Current().Get<EconomyServices>().dailyReward1;
}

}  // namespace pg
