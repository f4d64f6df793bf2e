#pragma once
// What the analytics logger sent, event names in order, as the analytics
// service wrote them: the one place the economy's tests read it. A run
// without a save folder keeps its lines in memory.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/services/AnalyticsService.h"

namespace pg::test {

inline std::vector<std::string> SentEvents(Engine& engine) {
    AnalyticsService& service = engine.Get<AnalyticsService>();
    service.Flush();
    std::vector<std::string> out;
    if (const auto* memory = dynamic_cast<const AnalyticsMemory*>(&service.Sink()))
        for (const std::string& line : memory->lines)
            out.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return out;
}

}  // namespace pg::test
