#pragma once
// The analytics service: the game names events, with (name, value) text
// parameters in the order it gives them, and says who the user is. Each
// event becomes one JSON line, handed to the back end at the frame's service
// step (and when the engine ends):
//   {"seq":1,"utc":"2026-12-24T13:45:37.120Z","event":"StartGame",
//    "params":[["Type","Level"]],"user":"<id>","props":{"sign_up_method":"Google"}}
// `seq` counts the events of this run from 1, `utc` comes from the Clock,
// `user` is null until an identifier is set and `props` holds the user
// properties set so far. Text that is not UTF-8 is written with U+FFFD in
// place of each bad byte, so every line is valid JSON.
//
// The back end is chosen at the first event: with a save folder, the file
// analytics.jsonl there (AnalyticsFile.h); without one, memory.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

// Where the lines go.
class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    // Whole lines, each ending in a newline. Never throws.
    virtual void Write(std::string_view lines) = 0;
};

// Keeps the newest lines in memory (tests, runs without a save folder).
class AnalyticsMemory final : public AnalyticsSink {
  public:
    static constexpr std::size_t kKeep = 4096;
    std::deque<std::string> lines;  // oldest first, without the newline

    void Write(std::string_view text) override;
};

class AnalyticsService : public EngineService {
  public:
    using Parameter = std::pair<std::string, std::string>;
    // The analytics platform's predefined user property for how the user
    // signed up.
    static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

    AnalyticsService();
    ~AnalyticsService() override;

    // Collection is on unless switched off; while off, events are dropped.
    void SetAnalyticsCollectionEnabled(bool enabled) { enabled_ = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value);
    void SetUserId(std::string_view id);
    void LogEvent(std::string_view name) { LogEvent(name, {}); }
    void LogEvent(std::string_view name, std::span<const Parameter> parameters);

    // Hands the lines made since the last flush to the back end.
    void Flush();
    void DeliverEvents() override { Flush(); }

    // Puts a back end in place of the one that would be chosen (tests).
    void UseSink(std::unique_ptr<AnalyticsSink> sink);
    AnalyticsSink& Sink();
    // Events written this run.
    std::uint64_t EventCount() const { return seq_; }

  private:
    std::unique_ptr<AnalyticsSink> sink_;
    std::string pending_;  // lines not yet flushed; its room is kept
    std::string user_;
    bool hasUser_ = false;
    std::vector<std::pair<std::string, std::string>> props_;
    bool enabled_ = true;
    std::uint64_t seq_ = 0;
};

// Appends `text` as a JSON string, quotes included: control characters
// escaped, each byte that is not part of well-formed UTF-8 as U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace pg
