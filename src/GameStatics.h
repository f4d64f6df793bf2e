#pragma once
// The one list of the game's state that lives outside any scene: the
// services every scene finds (THIS, instance), which outlive scene loads,
// and the flags one scene leaves for the next. A fresh game puts each back
// to its start value (RegisterGameTypes hands ResetGameStatics to every new
// engine); a scene load leaves them. A static added to game code belongs
// here, or a second game in one process starts with the last one's state.
#include "economy/AdsManager.h"
#include "economy/AdsMediator.h"
#include "economy/Analytics.h"
#include "economy/DailyRewardController.h"
#include "economy/DailyRewardController1.h"
#include "economy/DataManager.h"
#include "economy/FreeCoinRewardUI.h"
#include "economy/Purchaser.h"
#include "economy/RewardRequests.h"
#include "economy/RewardUIController.h"
#include "economy/ShareScreenShot.h"
#include "economy/ShopCoinRewardUI.h"
#include "gamebase/FXSound.h"
#include "gamebase/Music.h"
#include "levelplay/DeathCause.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/HealthBar.h"
#include "levelplay/LevelManager.h"
#include "levelplay/TrackingSceneController.h"
#include "player/Player.h"
#include "screens/BackKeyLoad.h"
#include "screens/Defeat.h"
#include "screens/MapCalls.h"
#include "screens/PlayScenes.h"
#include "screens/SpinWheel.h"
#include "screens/UnhideChickenMain.h"

namespace pg {

// Calls visit(name, value) with each static, by reference, named as its
// declaration is ("Class::member").
template <class Visit>
void VisitGameStatics(Visit&& visit) {
    visit("BackKeyOrder::state", BackKeyOrder::state);
    visit("MapCalls::adsRequester", MapCalls::adsRequester);
    visit("MapCalls::analyticsLogger", MapCalls::analyticsLogger);
}

// Every static of the list back to 0, false or empty.
void ResetGameStatics();

}  // namespace pg
