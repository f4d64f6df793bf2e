/*
 * Hands out the engine's slot by reference, so KeptRewardTimer can fill and empty it.
 */
#include "economy/DailyRewardController.h"

#include "economy/EconomyServices.h"
#include "platform/core/Engine.h"

namespace pg {

Ref<DailyRewardController>& DailyRewardController::Instance() {
    return Engine::Current().Get<EconomyServices>().dailyReward;
}

}  // namespace pg
