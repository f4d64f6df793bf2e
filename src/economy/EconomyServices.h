#pragma once
// The economy's services that every scene finds, stored by the running
// engine, so a new game starts without them and two engines never share
// one. Game code reaches them by their classes' names (Analytics::Instance(),
// AdsManager::AdInstance(), ShareScreenShot::instance(), ...).
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace pg {

class Analytics;
class AdsMediator;
class DataManager;
class DailyRewardController;
class DailyRewardController1;
class Purchaser;
class AdsManager;
class ShareScreenShot;

struct EconomyServices : EngineService {
    Ref<Analytics> analytics;
    Ref<AdsMediator> adsMediator;
    Ref<DataManager> dataManager;
    Ref<DailyRewardController> dailyReward;
    Ref<DailyRewardController1> dailyReward1;
    Ref<Purchaser> purchaser;
    Ref<AdsManager> adsManager;
    Ref<ShareScreenShot> shareScreenShot;
};

}  // namespace pg
