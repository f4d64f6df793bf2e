#pragma once
// What the end panels and the pause panel ask of the advert mediator, in one
// place. The mediator itself (`AdsMediator::Instance`) is built beside these
// screens; until it is here, each request goes to the running engine's
// `requester` when one is set (tests set one to see the requests) and is
// otherwise dropped, as the mediator drops a request while no advert manager
// exists. Kept per engine, so no game starts with another's requester.
#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace pg {

class PanelAds : public EngineService {
  public:
    // Called with "ShowAd", "showBanner" or "removeBanner".
    std::function<void(const std::string&)> requester;

    static void ShowAd() { Ask("ShowAd"); }
    static void showBanner() { Ask("showBanner"); }
    static void removeBanner() { Ask("removeBanner"); }
    // The page of the maker's other games (the advert data's `moreAppsURL`);
    // empty until the advert data exists.
    static std::string moreAppsURL() { return {}; }

  private:
    static void Ask(const std::string& what) {
        PanelAds& ads = Engine::Current().Get<PanelAds>();
        if (ads.requester) ads.requester(what);
    }
};

}  // namespace pg
