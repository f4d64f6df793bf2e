#pragma once
// What the end panels and the pause panel ask of the advert mediator, in one
// place: each request goes to `AdsMediator::Instance` when it exists, and to
// the running engine's `requester` when one is set (tests set one to see the
// requests, and may keep them from the mediator). Kept per engine, so no game
// starts with another's requester.
#include <functional>
#include <string>

#include "economy/AdsMediator.h"
#include "economy/DataManager.h"
#include "platform/core/Engine.h"

namespace pg {

class PanelAds : public EngineService {
  public:
    // Called with "ShowAd", "showBanner" or "removeBanner".
    std::function<void(const std::string&)> requester;
    // Off in tests of the panels alone, which play the mediator's part.
    bool toMediator = true;

    static void ShowAd() { Ask("ShowAd"); }
    static void showBanner() { Ask("showBanner"); }
    static void removeBanner() { Ask("removeBanner"); }
    // The page of the maker's other games (the advert data's `moreAppsURL`).
    static std::string moreAppsURL() {
        return DataManager::Instance() ? DataManager::Instance()->moreAppsURL : std::string();
    }

  private:
    static void Ask(const std::string& what) {
        PanelAds& ads = Engine::Current().Get<PanelAds>();
        if (ads.requester) ads.requester(what);
        AdsMediator* mediator = AdsMediator::Instance().Get();
        if (!mediator || !ads.toMediator) return;
        if (what == "ShowAd") {
            mediator->ShowAd();
        } else if (what == "showBanner") {
            mediator->showBanner();
        } else {
            mediator->removeBanner();
        }
    }
};

}  // namespace pg
