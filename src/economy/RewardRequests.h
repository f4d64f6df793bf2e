#pragma once
// The screens that ask for a rewarded advert, in the order a shown advert
// pays them. Each such screen owns one static flag: it raises the flag, then
// asks the mediator for an advert. When an advert is shown, the mediator's
// dispatch on the next frame runs, slot by slot, the callback of every
// screen whose flag is set, on the first active object of that screen's
// kind; the callback lowers the flag. A screen that is not there keeps its
// flag for a later advert (it was paid for: the advert was shown).
//
//   slot           flag (owner)                            callback
//   FreeSpin       checkFreeSpinInt == 1 (prize wheel)     SpinningCallBackAfterWatchVideoAds
//   FreeCoins      FreeCoinRewardUI::isFreeAd              FreeCoinRewardUI::FreeAdsCallBack
//   ShopFreeCoins  ShopCoinRewardUI::isShopFreeAd          ShopCoinRewardUI::FreeAdsCallBack
//   TakeHealth     Defeat::isTakeHeath                     Defeat::CallBackAfterWatchDovelAds
//
// The flags live with their screens; each screen type takes its slot where
// its types are registered, for example
//   RewardRequests::Register(RewardSlot::FreeCoins,
//       RewardRequests::For<FreeCoinRewardUI>("FreeCoinRewardUI::isFreeAd",
//           &FreeCoinRewardUI::isFreeAd, &FreeCoinRewardUI::FreeAdsCallBack));
// A slot nobody has taken is passed over.
//
// The advert manager also tells this table how each request went, so that
// a flag raised for an advert that is never shown (none had loaded, another
// was on screen, the show failed) is lowered again, and a later advert for
// another screen does not pay a stale request.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pg {

enum class RewardSlot : int32_t { FreeSpin = 0, FreeCoins = 1, ShopFreeCoins = 2, TakeHealth = 3 };
inline constexpr int kRewardSlots = 4;

struct RewardRequester {
    std::string flag;  // the flag's name, for the log
    std::function<bool()> isSet;
    std::function<void()> lower;  // lowers the flag of a request that came to nothing
    std::function<Behaviour*()> findActive;
    std::function<void(Behaviour&)> callback;  // pays the reward; lowers the flag
};

class RewardRequests {
  public:
    // Bits by slot: flags that ride the advert asked to show, and flags a
    // shown advert paid while their screen was absent.
    static int& riding();
    static int& owed();

    static void Register(RewardSlot slot, RewardRequester requester);
    static void Unregister(RewardSlot slot);
    // Null for a slot nobody has taken.
    static const RewardRequester* At(int slot);

    // The requester of a screen type whose flag is a bool (set when true) or
    // an integer (set when 1), reached through its accessor (the game's
    // flags, stored by the running engine) or at a fixed address.
    template <class Screen, class Flag>
    static RewardRequester For(std::string flagName, Flag& (*flag)(), void (Screen::*callback)()) {
        RewardRequester r;
        r.flag = std::move(flagName);
        if constexpr (std::is_same_v<Flag, bool>) {
            r.isSet = [flag] { return flag(); };
        } else {
            r.isSet = [flag] { return flag() == 1; };
        }
        r.lower = [flag] { flag() = Flag{}; };
        r.findActive = []() -> Behaviour* { return FindActive<Screen>(); };
        r.callback = [callback](Behaviour& b) { (static_cast<Screen&>(b).*callback)(); };
        return r;
    }
    template <class Screen, class Flag>
    static RewardRequester For(std::string flagName, Flag* flag, void (Screen::*callback)()) {
        RewardRequester r;
        r.flag = std::move(flagName);
        if constexpr (std::is_same_v<Flag, bool>) {
            r.isSet = [flag] { return *flag; };
        } else {
            r.isSet = [flag] { return *flag == 1; };
        }
        r.lower = [flag] { *flag = Flag{}; };
        r.findActive = []() -> Behaviour* { return FindActive<Screen>(); };
        r.callback = [callback](Behaviour& b) { (static_cast<Screen&>(b).*callback)(); };
        return r;
    }

    // The first object in play holding a T, in the order objects were made.
    template <class T>
    static T* FindActive() {
        for (const auto& o : Engine::Current().Objects())
            if (o->activeInHierarchy() && !o->IsDestroyed() && !o->IsTemplate())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Slots whose flag is set, as bits.
    static int Raised();

    // How a request went. The advert was asked to show: the flags raised for
    // it ride it.
    static void ShowAsked();
    // Nothing was asked to show for this request: its flags are lowered.
    static void RequestCameToNothing();
    // The advert asked to show went away unseen: the flags that rode it are lowered.
    static void NotShown();
    // It was shown: the dispatch pays what is set.
    static void Shown() { riding() = 0; }

    // The dispatch, slot by slot.
    static void PayRaised();
};

}  // namespace pg
