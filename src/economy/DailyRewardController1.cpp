#include "economy/DailyRewardController1.h"

#include "economy/EconomyServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pg {

Ref<DailyRewardController1>& DailyRewardController1::Instance() {
    return Engine::Current().Get<EconomyServices>().dailyReward1;
}

void DailyRewardController1::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Current().Destroy(gameObject());
        return;
    }
    Instance() = this;
    Engine::Current().DontDestroyOnLoad(gameObject());
    RewardTimer::Awake();
}

void DailyRewardController1::OnDestroy() {
    if (Instance().Get() == this) Instance().Reset();
}

}  // namespace pg
