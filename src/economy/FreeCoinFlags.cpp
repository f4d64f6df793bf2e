// Each free-coin button sees the other's flag; defined here, where both
// classes are known.
#include "economy/FreeCoinRewardUI.h"
#include "economy/ShopCoinRewardUI.h"

namespace pg {

bool& FreeCoinRewardUI::OtherFlag() const {
    return ShopCoinRewardUI::isShopFreeAd;
}

bool& ShopCoinRewardUI::OtherFlag() const {
    return FreeCoinRewardUI::isFreeAd;
}

}  // namespace pg
