/*
 * Binds the economy's behaviour classes to the names they are registered under and gives the two
 * free-coin screens their slots in the advert reward table. RegisterEconomyTypes does both in one
 * call. The slots hold flags and callbacks rather than screen objects, so no screen has to exist
 * when this runs.
 */
#include "economy/AdsManager.h"
#include "economy/AdsMediator.h"
#include "economy/Analytics.h"
#include "economy/BannerOrientationPlugin.h"
#include "economy/DailyRewardController.h"
#include "economy/DailyRewardController1.h"
#include "economy/DailyRewardUI.h"
#include "economy/DataManager.h"
#include "economy/FreeCoinRewardUI.h"
#include "economy/GlobalNotificationHandler.h"
#include "economy/GoldLabel.h"
#include "economy/Purchaser.h"
#include "economy/RewardBurstAnimation.h"
#include "economy/RewardRequests.h"
#include "economy/RewardUIController.h"
#include "economy/ShareScreenShot.h"
#include "economy/ShopCoinRewardUI.h"
#include "platform/core/TypeRegistry.h"

namespace pg {

// The two free-coin buttons are paid by rewarded adverts.
void RegisterFreeCoinSlots() {
    // Only the address of the static flag and the member callback are kept. The screen that gets
    // the call is looked up when an advert pays, so it may be created, destroyed and made again in
    // between.
    RewardRequests::Register(RewardSlot::FreeCoins,
                             RewardRequests::For<FreeCoinRewardUI>(
                                 "FreeCoinRewardUI::isFreeAd", &FreeCoinRewardUI::isFreeAd,
                                 &FreeCoinRewardUI::FreeAdsCallBack));
    // The slot number, not the order of these calls, decides who is paid first: with both flags
    // set, FreeCoins (1) runs before ShopFreeCoins (2). Registering a slot again replaces its
    // requester.
    RewardRequests::Register(RewardSlot::ShopFreeCoins,
                             RewardRequests::For<ShopCoinRewardUI>(
                                 "ShopCoinRewardUI::isShopFreeAd", &ShopCoinRewardUI::isShopFreeAd,
                                 &ShopCoinRewardUI::FreeAdsCallBack));
}

// The economy's behaviour types the data loader can create.
void RegisterEconomyTypes() {
    Types::Register<Analytics>("Analytics");
    Types::Register<GlobalNotificationHandler>("GlobalNotificationHandler");
    Types::Register<AdsManager>("AdsManager");
    Types::Register<AdsMediator>("AdsMediator");
    Types::Register<DataManager>("DataManager");
    Types::Register<BannerOrientationPlugin>("BannerOrientationPlugin");
    Types::Register<ShareScreenShot>("ShareScreenShot");
    Types::Register<GoldLabel>("GoldLabel");
    Types::Register<DailyRewardController>("DailyRewardController");
    Types::Register<DailyRewardController1>("DailyRewardController1");
    Types::Register<RewardUIController>("RewardUIController");
    Types::Register<RewardBurstAnimation>("RewardBurstAnimation");
    Types::Register<DailyRewardUI>("DailyRewardUI");
    Types::Register<FreeCoinRewardUI>("FreeCoinRewardUI");
    Types::Register<ShopCoinRewardUI>("ShopCoinRewardUI");
    // Without this the two screens could still raise their flags, but the payout would pass over
    // their empty slots.
    RegisterFreeCoinSlots();
    Types::Register<Purchaser>("Purchaser");
}

}  // namespace pg
