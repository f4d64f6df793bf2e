#pragma once
// A reward clock of which one instance survives scene loads: a later copy
// removes its own object at once. The daily gift and the free-coin
// adverts' cooldown are this with their own key, name and numbers; each
// keeps its instance in the running engine, reached as Self::Instance().
#include <cstdint>

#include "economy/RewardTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pg {

template <class Self>
class KeptRewardTimer : public RewardTimer {
  public:
    void Awake() override {
        if (Self::Instance() && Self::Instance().Get() != this) {
            Engine::Current().Destroy(gameObject());
            return;
        }
        Self::Instance() = static_cast<Self*>(this);
        Engine::Current().DontDestroyOnLoad(gameObject());
        RewardTimer::Awake();
    }
    void OnDestroy() override {
        if (Self::Instance().Get() == this) Self::Instance().Reset();
    }

  protected:
    KeptRewardTimer(const char* key, const char* name, int32_t intervalHours, int32_t minCoins,
                    int32_t maxCoins)
        : RewardTimer(key, name) {
        rewardIntervalHours = intervalHours;
        minRewardCoinValue = minCoins;
        maxRewardCoinValue = maxCoins;
    }
};

}  // namespace pg
