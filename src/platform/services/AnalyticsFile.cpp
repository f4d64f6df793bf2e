/*
 * Appends batches of lines to a file opened at the first non-empty write, moving it aside when
 * full and giving up for the run at the first failed open, rename or write.
 */
#include "platform/services/AnalyticsFile.h"

#include "platform/core/Log.h"

namespace pg {

AnalyticsFile::AnalyticsFile(const std::string& folder, FileSystem& fs)
    : path_(folder + "/" + kFileName), older_(folder + "/" + kOlderName), fs_(fs) {}

AnalyticsFile::~AnalyticsFile() {
    if (file_) fs_.Close(*file_);
}

bool AnalyticsFile::Open() {
    file_ = fs_.OpenForAppend(path_, size_);
    return file_.has_value();
}

void AnalyticsFile::Stop(std::string_view what) {
    DeviceLog().warn("analytics: could not {} {}; no more events are written this run", what,
                     EscapeForLog(path_));
    if (file_) fs_.Close(*file_);
    file_.reset();
    stopped_ = true;
}

void AnalyticsFile::Write(std::string_view lines) {
    if (stopped_ || lines.empty()) return;
    if (!file_ && !Open()) return Stop("open");
    // The limit is 1,048,576 bytes: a file of 1,048,500 takes 76 more, but 77 start a new one. An
    // empty file is never moved aside, so a batch over the limit is still written whole.
    if (size_ > 0 && size_ + lines.size() > kRotateBytes) {
        // A close that reports a late error has still released the file.
        fs_.Close(*file_);
        file_.reset();
        if (!fs_.Rename(path_, older_)) return Stop("move aside");
        if (!Open()) return Stop("open");
    }
    if (!fs_.Write(*file_, BytesOf(lines))) return Stop("write to");
    size_ += lines.size();
}

}  // namespace pg
