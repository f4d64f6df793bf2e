// Each free-coin button sees the other's flag; defined here, where both
// classes are known.
#include "economy/FreeCoinRewardUI.h"
#include "economy/RewardState.h"
#include "economy/ShopCoinRewardUI.h"

namespace pg {

bool& ShopCoinRewardUI::isShopFreeAd() {
    return Engine::Current().Get<RewardState>().isShopFreeAd;
}

bool& FreeCoinRewardUI::isFreeAd() {
    return Engine::Current().Get<RewardState>().isFreeAd;
}

bool& FreeCoinRewardUI::OtherFlag() const {
    return ShopCoinRewardUI::isShopFreeAd();
}

bool& ShopCoinRewardUI::OtherFlag() const {
    return FreeCoinRewardUI::isFreeAd();
}

}  // namespace pg
