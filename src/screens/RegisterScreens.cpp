/*
 * Fills the type registry with the screen behaviours, pairing each C++ class with the name it is
 * created by, and connects rewarded adverts with the defeat panel and the prize wheel. The two
 * reward hookups sit among the registrations but are made with no object of those classes at hand.
 * Nothing is kept here: the results go to Types, RewardRequests and SpinWheel.
 */
#include "economy/RewardRequests.h"
#include "platform/core/TypeRegistry.h"
#include "screens/BeforePlay.h"
#include "screens/BeforePlayAnimation1.h"
#include "screens/BeforePlayControl.h"
#include "screens/ClickRelay.h"
#include "screens/Defeat.h"
#include "screens/EndlessCoinEarn.h"
#include "screens/EscapeEvent.h"
#include "screens/EscapeEventBack.h"
#include "screens/EscapeEventCall.h"
#include "screens/Exit.h"
#include "screens/HomeAnimation.h"
#include "screens/Loading.h"
#include "screens/Main.h"
#include "screens/PanelSwitch.h"
#include "screens/PauseInGame.h"
#include "screens/PlayScenes.h"
#include "screens/ScrollMain.h"
#include "screens/SelectLevel.h"
#include "screens/Settings.h"
#include "screens/SpinWheel.h"
#include "screens/SpinWheelController.h"
#include "screens/StartLevelDirect.h"
#include "screens/UnhideChickenMain.h"
#include "screens/Victory.h"

namespace pg {

// The screens' behaviour types the data loader can create.
void RegisterScreensTypes() {
    // The defeat panel's continue is paid by a rewarded advert.
    RewardRequests::Register(
        RewardSlot::TakeHealth,
        RewardRequests::For<Defeat>("Defeat::isTakeHeath", &Defeat::isTakeHeath,
                                    &Defeat::CallBackAfterWatchDovelAds));
    // The string is what the data refers to, so renaming a class in C++ must leave its string
    // alone unless the data changes with it.
    Types::Register<Settings>("Settings");
    Types::Register<StartLevelDirect>("StartLevelDirect");
    // This name only gets the object created; its fields and callable methods are matched by the
    // further strings in its own Fields and Methods.
    Types::Register<PlayScenes>("PlayScenes");
    Types::Register<PauseInGame>("PauseInGame");
    Types::Register<Victory>("Victory");
    Types::Register<Defeat>("Defeat");
    Types::Register<EndlessCoinEarn>("EndlessCoinEarn");
    Types::Register<SelectLevel>("SelectLevel");
    Types::Register<ScrollMain>("ScrollMain");
    Types::Register<Loading>("Loading");
    Types::Register<BeforePlay>("BeforePlay");
    Types::Register<BeforePlayControl>("BeforePlayControl");
    Types::Register<BeforePlayAnimation1>("BeforePlayAnimation1");
    Types::Register<EscapeEvent>("EscapeEvent");
    Types::Register<EscapeEventBack>("EscapeEventBack");
    Types::Register<EscapeEventCall>("EscapeEventCall");
    // The prize wheel's free spin is paid by a rewarded advert.
    SpinWheel::TakeRewardSlot();
    Types::Register<SpinWheel>("SpinWheel");
    Types::Register<SpinWheelController>("SpinWheelController");
    Types::Register<ClickRelay>("ClickRelay");
    // The home screen.
    Types::Register<Main>("Main");
    Types::Register<UnhideChickenMain>("UnhideChickenMain");
    Types::Register<Exit>("Exit");
    Types::Register<HomeAnimation>("HomeAnimation");
    // A new behaviour needs its header included above and a line like these, as Register is a
    // template over the class itself.
    Types::Register<PanelSwitch>("PanelSwitch");
}

}  // namespace pg
