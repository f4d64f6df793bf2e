/*
 * Awake settles which logger survives and sets it up; from then on LogAnalytics appends events to
 * the current engine's record.
 */
#include "economy/Analytics.h"

#include "platform/core/GameObject.h"

namespace pg {

Ref<Analytics> Analytics::Instance;

void Analytics::Awake() {
    if (Instance && Instance.Get() != this) {
        Engine::Current().Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::Current().DontDestroyOnLoad(gameObject());
    // Reached only by the instance that stays, since a duplicate has already returned.
    InitializeAnalytics();
}

void Analytics::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void Analytics::InitializeAnalytics() {
    serviceInitialized = true;
}

void Analytics::LogAnalytics(const std::string& eventMane, const AnalyticsParams& parameters) {
    if (!serviceInitialized) return;
    Engine::Current().Get<AnalyticsRecord>().sent.emplace_back(eventMane, parameters);
}

}  // namespace pg
