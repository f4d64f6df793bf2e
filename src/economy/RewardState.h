#pragma once
// The state of rewarded adverts under way, stored by the running engine, so
// a new game starts with none and two engines never share one: the economy
// screens' request flags, the mediator's shown-advert flag and the bits of
// the requests that ride an advert or are owed.
#include <cstdint>

#include "platform/core/Engine.h"

namespace pg {

struct RewardState : EngineService {
    bool isFreeAd = false;      // FreeCoinRewardUI::isFreeAd()
    bool isShopFreeAd = false;  // ShopCoinRewardUI::isShopFreeAd()
    bool rewardUser = false;    // AdsMediator::rewardUser()
    int riding = 0;             // RewardRequests::riding()
    int owed = 0;               // RewardRequests::owed()
};

}  // namespace pg
