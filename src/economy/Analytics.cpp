/*
 * Gates event logging behind the set-up of the service. The first instance to wake claims the
 * engine-held handle and runs the set-up; from then on events pass through to the service, with or
 * without parameters. The handle is cleared when that instance is destroyed, so callers must test
 * it before logging.
 */
#include "economy/Analytics.h"

#include "economy/EconomyServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/SystemInfo.h"

namespace pg {

Ref<Analytics>& Analytics::Instance() {
    return Engine::Current().Get<EconomyServices>().analytics;
}

void Analytics::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Current().Destroy(gameObject());
        // Returning here keeps a duplicate's wake from configuring the service a second time.
        return;
    }
    Instance() = this;
    Engine::Current().DontDestroyOnLoad(gameObject());
    InitializeServiceAnalytics();
}

void Analytics::OnDestroy() {
    if (Instance().Get() == this) Instance().Reset();
}

void Analytics::LogAnalytics(const std::string& eventMane, const AnalyticsParams& parameters) {
    if (serviceInitialized) logServiceEvent(eventMane, parameters);
}

void Analytics::InitializeAnalytics() {
    InitializeServiceAnalytics();
}

void Analytics::InitializeServiceAnalytics() {
    AnalyticsService& service = Engine::Current().Get<AnalyticsService>();
    DeviceLog().info("Enabling data collection.");
    service.SetAnalyticsCollectionEnabled(true);
    DeviceLog().info("Set user properties.");
    service.SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, "Google");
    service.SetUserId(SystemInfo::DeviceUniqueIdentifier());
    // Raised last, so LogAnalytics lets no event through before collection, the user property and
    // the user id are in place.
    serviceInitialized = true;
}

void Analytics::logServiceEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    // A pair here always has both its texts, so none is skipped; an empty
    // value is sent as it is.
    AnalyticsService& service = Engine::Current().Get<AnalyticsService>();
    if (parameters.empty()) {
        service.LogEvent(eventName);
    } else {
        service.LogEvent(eventName, parameters);
    }
}

}  // namespace pg
