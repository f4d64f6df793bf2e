#pragma once
// Sends the game's named events to the analytics service and tells it who
// the device is. One instance lives for the whole run: the first one made
// keeps its object across scene loads and sets the service up at once; a
// later one (a scene that also holds it) removes its own object. Events
// logged before the set-up are dropped without a trace.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"

namespace pg {

// An event's parameters: (name, value) texts, sent in this order. Callers
// write numbers in decimal.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class Analytics : public Behaviour {
  public:
    // A checked handle: it reads empty once the instance is gone.
    static Ref<Analytics>& Instance();

    bool serviceInitialized = false;  // set once, by the set-up; never cleared

    void Awake() override;
    void OnDestroy() override;

    // The one way the game logs an event; nothing before the set-up.
    void LogAnalytics(const std::string& eventMane, const AnalyticsParams& parameters = {});
    void InitializeAnalytics();

  private:
    void InitializeServiceAnalytics();
    void logServiceEvent(const std::string& eventName, const AnalyticsParams& parameters);
};

}  // namespace pg
