#pragma once
// What the map and the before-play panel ask of the advert mediator and the
// analytics logger, in one place. Both services are built beside these
// screens; until they are here, each request goes to the hook when one is
// set (tests set them to see the requests) and is otherwise dropped, as the
// services drop what comes before they are set up.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pg {

class MapCalls {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    using AdsHook = std::function<void(const std::string&)>;
    using AnalyticsHook = std::function<void(const std::string&, const Params&)>;
    // Called with the mediator request's name ("showMyBanner").
    inline static AdsHook adsRequester;
    // Called with an analytics event's name and parameters.
    inline static AnalyticsHook analyticsLogger;

    static void showMyBanner() {
        if (adsRequester) adsRequester("showMyBanner");
    }
    static void LogAnalytics(const std::string& eventMane, const Params& params) {
        if (analyticsLogger) analyticsLogger(eventMane, params);
    }
};

}  // namespace pg
