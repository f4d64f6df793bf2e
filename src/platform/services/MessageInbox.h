#pragma once
// The desktop's push back end: each message is a JSON file dropped into the
// inbox/ folder of the save folder, read at most once a second of real time.
//
//   { "from": "/topics/Quillon",
//     "link": "https://example.org/news",
//     "notification": { "title": "New levels", "body": "Ten more",
//                       "android": { "channel_id": "news" } },
//     "data": { "reward": "100", "screen": "store" } }
//
// Every key is optional; values are strings, data pairs come in key order,
// and any other key is an error. A message that was read goes to
// inbox/done/; a file that is not a message (bad JSON, a wrong key or
// value, over 64 KiB, not a plain file) goes to inbox/bad/ with one log
// line. Only names ending in ".json" and not starting with "." are read,
// so a writer can fill a hidden or other name and rename it in. A file that
// does not parse is taken as still being written and is looked at once more
// a second later; unchanged by then, it is bad.
//
// Between messages the poll is one stat of the folder, and nothing is
// allocated: the folder is listed only when it has changed.
#include <sys/types.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Messaging.h"

namespace pg {

class MessageInbox final : public MessageSource {
  public:
    static constexpr const char* kFolderName = "inbox";
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr double kPollSeconds = 1;
    // Read in one poll; the rest wait for the next.
    static constexpr std::size_t kMaxPerPoll = 16;

    // `folder` is the inbox itself; it and its done/ and bad/ are made if
    // missing.
    explicit MessageInbox(std::string folder);

    void Poll(double now, std::vector<PushMessage>& out) override;

    // A message file's text as a message; throws DataError naming `file`
    // and the JSON pointer when it is not one.
    static PushMessage Parse(std::string_view text, const std::string& file);

  private:
    struct FolderStamp {
        ino_t inode = 0;
        std::int64_t seconds = -1;
        std::int64_t nanoseconds = 0;
        bool operator==(const FolderStamp&) const = default;
    };
    // A file that did not parse, seen as it was then.
    struct Unparsed {
        std::string name;
        std::int64_t size;
        FolderStamp changed;
    };

    bool Ready();
    void Scan(std::vector<PushMessage>& out);
    // Takes one file: a message into `out`, or aside. False when it is left
    // for a later look.
    bool Take(const std::string& name, std::vector<PushMessage>& out);
    void MoveTo(const char* sub, const std::string& name);

    std::string folder_;
    double lastPoll_ = 0;
    bool polled_ = false;
    bool ready_ = false;
    bool broken_ = false;  // the folders could not be made: logged, given up
    bool rescan_ = true;   // list the folder at the next poll even if unchanged
    FolderStamp seen_;     // the folder as it was at the last listing
    std::vector<Unparsed> unparsed_;
    std::set<std::string> givenUp_;  // could not be moved: not taken again this run
};

}  // namespace pg
