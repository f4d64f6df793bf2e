#pragma once
// What the economy carries across scene loads, stored by the running engine,
// so a new game starts with none of it and two engines never share it: the
// saved counters' change events, the reward screens' events and veil count,
// and the in-app store's connection and purchase under way.
#include "economy/DataManager.h"
#include "economy/Purchaser.h"
#include "economy/RewardUIController.h"
#include "platform/core/Engine.h"

namespace pg {

struct EconomyCarry : EngineService {
    IntEvent FreeAdNumberUpdated;
    IntEvent intCheckForAdsUpdated;
    IntEvent IntAdsUpdated;
    RewardEvent RewardUIOpened;
    RewardEvent RewardUIClosed;
    int veiling = 0;
    IStoreController* m_StoreController = nullptr;
    IExtensionProvider* m_StoreExtensionProvider = nullptr;
    bool purchaseInProgress = false;
};

}  // namespace pg
