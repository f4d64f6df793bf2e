#pragma once
// The analytics logger, as far as the advert mediation needs it: the
// surviving instance, whether the service is set up, and LogAnalytics.
// Events are kept in the engine's AnalyticsRecord until the analytics
// service's own back end takes them.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace pg {

// Event parameters as (name, value) pairs, in the order they were given.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

// Every event sent, in order.
struct AnalyticsRecord : EngineService {
    std::vector<std::pair<std::string, AnalyticsParams>> sent;
};

class Analytics : public Behaviour {
  public:
    static Ref<Analytics> Instance;
    bool serviceInitialized = false;

    void Fields(FieldVisitor& v) override { v("serviceInitialized", serviceInitialized); }
    void Awake() override;
    void OnDestroy() override;

    // Sent only once the service is set up; dropped before.
    void LogAnalytics(const std::string& eventMane, const AnalyticsParams& parameters = {});
    void InitializeAnalytics();
};

}  // namespace pg
