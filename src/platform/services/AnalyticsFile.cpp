#include "platform/services/AnalyticsFile.h"

#include <vector>

#include "platform/core/Log.h"

namespace pg {

AnalyticsFile::AnalyticsFile(const std::string& folder, FileSystem& fs)
    : path_(folder + "/" + kFileName), older_(folder + "/" + kOlderName), fs_(fs) {}

AnalyticsFile::~AnalyticsFile() {
    if (file_) fs_.Close(*file_);
}

bool AnalyticsFile::Open() {
    file_ = fs_.OpenForAppend(path_, size_);
    if (!file_) return Stop("open");
    // A larger file is moved aside before the first append, torn tail and all.
    if (size_ == 0 || size_ > kRotateBytes) return true;
    std::vector<std::uint8_t> bytes;
    if (fs_.ReadFile(path_, kRotateBytes, bytes) != ReadStatus::Ok || bytes.size() != size_ ||
        bytes.back() == '\n')
        return true;
    std::uint64_t whole = bytes.size();
    while (whole > 0 && bytes[whole - 1] != '\n') --whole;
    if (!fs_.Truncate(*file_, whole)) return Stop("cut the torn last line of");
    DeviceLog().warn("analytics: {} ended in a torn line of {} bytes; it is cut off",
                     EscapeForLog(path_), size_ - whole);
    size_ = whole;
    return true;
}

bool AnalyticsFile::Stop(std::string_view what) {
    DeviceLog().warn("analytics: could not {} {}; no more events are written this run", what,
                     EscapeForLog(path_));
    if (file_) fs_.Close(*file_);
    file_.reset();
    stopped_ = true;
    return false;
}

void AnalyticsFile::Write(std::string_view lines) {
    if (stopped_ || lines.empty()) return;
    if (!file_ && !Open()) return;
    if (size_ > 0 && size_ + lines.size() > kRotateBytes) {
        // A close that reports a late error has still released the file.
        fs_.Close(*file_);
        file_.reset();
        if (!fs_.Rename(path_, older_)) {
            Stop("move aside");
            return;
        }
        if (!Open()) return;
    }
    if (!fs_.Write(*file_, BytesOf(lines))) {
        // A full disk may have taken part of it: the file goes back to its
        // last whole line, so nothing is appended onto a torn one later.
        fs_.Truncate(*file_, size_);
        Stop("write to");
    }
    size_ += lines.size();
}

}  // namespace pg
