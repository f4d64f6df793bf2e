#pragma once
// What the analytics logger sent, event names in order: the one place the
// economy's tests read the analytics service.
#include <string>
#include <vector>

#include "economy/Analytics.h"

namespace pg::test {

inline std::vector<std::string> SentEvents(Engine& engine) {
    std::vector<std::string> out;
    for (const auto& sent : engine.Get<AnalyticsRecord>().sent) out.push_back(sent.first);
    return out;
}

}  // namespace pg::test
