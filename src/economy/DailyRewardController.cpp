#include "economy/DailyRewardController.h"

#include "economy/EconomyServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pg {

Ref<DailyRewardController>& DailyRewardController::Instance() {
    return Engine::Current().Get<EconomyServices>().dailyReward;
}

void DailyRewardController::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Current().Destroy(gameObject());
        return;
    }
    Instance() = this;
    Engine::Current().DontDestroyOnLoad(gameObject());
    RewardTimer::Awake();
}

void DailyRewardController::OnDestroy() {
    if (Instance().Get() == this) Instance().Reset();
}

}  // namespace pg
