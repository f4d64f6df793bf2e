#include "economy/AdsManager.h"
#include "economy/AdsMediator.h"
#include "economy/Analytics.h"
#include "economy/BannerOrientationPlugin.h"
#include "economy/DataManager.h"
#include "economy/GlobalNotificationHandler.h"
#include "economy/Purchaser.h"
#include "platform/core/TypeRegistry.h"

namespace pg {

// The economy's behaviour types the data loader can create.
void RegisterEconomyTypes() {
    Types::Register<Analytics>("Analytics");
    Types::Register<GlobalNotificationHandler>("GlobalNotificationHandler");
    Types::Register<AdsManager>("AdsManager");
    Types::Register<AdsMediator>("AdsMediator");
    Types::Register<DataManager>("DataManager");
    Types::Register<BannerOrientationPlugin>("BannerOrientationPlugin");
    Types::Register<Purchaser>("Purchaser");
}

}  // namespace pg
