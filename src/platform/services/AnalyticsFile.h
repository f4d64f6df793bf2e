#pragma once
// The desktop's analytics back end: the event lines appended to
// analytics.jsonl in the save folder. Before the file would pass 1 MiB it
// becomes analytics.1.jsonl (the one older file kept; the one before goes)
// and a new file starts. The file is only ever appended to, never through a
// link or into anything but a plain file. When a write fails (a full disk,
// a file that cannot be opened) what it appended is cut off again, so the
// file ends in a whole line; that is logged once and nothing more is written
// this run: play goes on. A file found ending in a torn line (a crash or a
// full disk in an earlier run) has that tail cut before anything is
// appended, logged once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/AnalyticsService.h"
#include "platform/store/FileSystem.h"

namespace pg {

class AnalyticsFile final : public AnalyticsSink {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOlderName = "analytics.1.jsonl";
    static constexpr std::uint64_t kRotateBytes = 1 << 20;

    explicit AnalyticsFile(const std::string& folder, FileSystem& fs = RealFileSystem::Instance());
    ~AnalyticsFile() override;
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    void Write(std::string_view lines) override;
    // True once a write has failed; nothing is written after.
    bool Stopped() const { return stopped_; }

  private:
    // False, stopped and logged, when the file cannot be used.
    bool Open();
    // Logs the failed step once and writes nothing more this run; false.
    bool Stop(std::string_view what);

    std::string path_;
    std::string older_;
    FileSystem& fs_;
    std::optional<FileHandle> file_;
    std::uint64_t size_ = 0;
    bool stopped_ = false;
};

}  // namespace pg
