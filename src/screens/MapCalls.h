#pragma once
// What the map and the before-play panel ask of the advert mediator and the
// analytics logger, in one place. Each request goes to the hook when one is
// set (tests set them to see the requests), and on to the mediator and to
// Analytics, which drops what comes before it is set up.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "economy/AdsMediator.h"
#include "economy/Analytics.h"
#include "platform/core/Engine.h"

namespace pg {

class MapCalls {
  public:
    using Params = AnalyticsParams;
    using AdsHook = std::function<void(const std::string&)>;
    using AnalyticsHook = std::function<void(const std::string&, const Params&)>;
    // The hooks, stored by the running engine, so a new game starts without.
    struct Hooks : EngineService {
        AdsHook adsRequester;
        AnalyticsHook analyticsLogger;
    };
    // Called with the mediator request's name ("showMyBanner").
    static AdsHook& adsRequester() { return Engine::Current().Get<Hooks>().adsRequester; }
    // Called with an analytics event's name and parameters.
    static AnalyticsHook& analyticsLogger() {
        return Engine::Current().Get<Hooks>().analyticsLogger;
    }

    static void showMyBanner() {
        if (adsRequester()) adsRequester()("showMyBanner");
        if (AdsMediator::Instance()) AdsMediator::Instance()->showMyBanner();
    }
    static void LogAnalytics(const std::string& eventMane, const Params& params) {
        if (analyticsLogger()) analyticsLogger()(eventMane, params);
        if (Analytics::Instance()) Analytics::Instance()->LogAnalytics(eventMane, params);
    }
};

}  // namespace pg
