#pragma once
// The game with its analytics object (assets/templates/analytics.json) as
// the first scene makes it, the device log captured, and what reached
// analytics.jsonl in the save folder read back.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/Analytics.h"
#include "levelplay/GameFixture.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/services/AnalyticsFile.h"

namespace pg::test {

struct ServicesFixture : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        CaptureLog(true);
        ClearCapturedLog();
    }
    void TearDown() override {
        CaptureLog(false);
        ClearCapturedLog();
        GameFixture::TearDown();
    }

    // A first scene holding the analytics object and nothing else.
    void StartGame() {
        LoadObjectsFromString(engine, R"({"objects": [{"template": "analytics"}]})", "start");
    }

    // Every event written so far (two frames let the last ones out).
    std::vector<nlohmann::json> Events() {
        Step();
        Step();
        std::vector<nlohmann::json> out;
        std::ifstream in(SaveFolder() / AnalyticsFile::kFileName);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    // The log lines from the first that is `first` on.
    static std::vector<std::string> LogFrom(const std::string& first) {
        const auto& all = CapturedLog();
        auto it = std::find(all.begin(), all.end(), first);
        return {it, all.end()};
    }
    static int LogCount(const std::string& line) {
        const auto& all = CapturedLog();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
};

}  // namespace pg::test
