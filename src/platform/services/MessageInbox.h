#pragma once
// The desktop's push back end: each message is a JSON file dropped into the
// inbox/ folder of the save folder, looked for at most once a second of real
// time.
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
// a second later; unchanged by then, it is bad. What is waiting is taken in
// name order, as much as kBudgetSeconds of a frame allows (at least one);
// the rest follow in the next frames, before the folder is listed again.
//
// inbox/, done/ and bad/ must be real folders of the save folder: each is
// opened without following a link and the files are reached through them,
// so nothing outside is read or moved. A link (or anything but a folder)
// found in the place of one is reported once and left alone, and no
// message is read this run. A message moved aside never takes the place of
// one already there: a later one of the same name is numbered
// (NAME.2.json, NAME.3.json ...), however many there are.
//
// Between messages the poll is two stats, and nothing is allocated: the
// folder is listed only when it has changed.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Messaging.h"
#include "platform/store/FileSystem.h"

namespace pg {

class MessageInbox final : public MessageSource {
  public:
    static constexpr const char* kFolderName = "inbox";
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr double kPollSeconds = 1;
    // Real time one frame spends taking waiting messages.
    static constexpr double kBudgetSeconds = 0.002;

    // `folder` is the inbox itself; it and its done/ and bad/ are made if
    // missing.
    explicit MessageInbox(std::string folder);
    ~MessageInbox() override;
    MessageInbox(const MessageInbox&) = delete;
    MessageInbox& operator=(const MessageInbox&) = delete;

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

    enum class Sub { Done, Bad };

    bool Ready();
    void CloseFolders();
    // Opens sub-folder `name` of the inbox, made if missing; -1, logged and
    // given up, when it is a link or no folder.
    int OpenSub(const char* name);
    void List();
    void TakeWaiting(std::vector<PushMessage>& out);
    // Takes one file: a message into `out`, or aside. False when it is left
    // for a later look.
    bool Take(const std::string& name, std::vector<PushMessage>& out);
    void MoveTo(Sub sub, const std::string& name);
    // A file of the inbox itself, never through a link.
    ReadStatus ReadMessage(const std::string& name, std::vector<std::uint8_t>& out);
    void GiveUp(std::string_view what);

    std::string folder_;
    int inboxFd_ = -1, doneFd_ = -1, badFd_ = -1;
    double lastPoll_ = 0;
    bool polled_ = false;
    bool ready_ = false;
    bool broken_ = false;               // the folders cannot be used: logged, given up
    bool rescan_ = true;                // list the folder at the next poll even if unchanged
    FolderStamp seen_;                  // the folder as it was at the last listing
    std::vector<std::string> waiting_;  // listed, in name order, from next_ on not yet taken
    std::size_t next_ = 0;
    std::vector<Unparsed> unparsed_;
    std::set<std::string> givenUp_;  // could not be moved: not taken again this run
    // The next number to try for a name already in done/ or bad/.
    std::map<std::string, int> nextNumber_;
};

}  // namespace pg
