#include "platform/services/MessageInbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/core/Log.h"
#include "platform/data/JsonReader.h"
#include "platform/store/FileSystem.h"

namespace pg {
namespace {

// Moves `from` to `to` unless something already has that name (EEXIST).
// Linux does it in one step; elsewhere (the web app's in-memory files, where
// no other process can race it) the name is looked at first.
int MoveNoReplace(int fromDir, const char* from, int toDir, const char* to) {
#ifdef RENAME_NOREPLACE
    return ::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE);
#else
    struct stat st {};
    if (::fstatat(toDir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromDir, from, toDir, to);
#endif
}

// How a message file's name ends; a name that is only this is not one.
constexpr std::string_view kSuffix = ".json";

std::string OptionalString(JsonObject& o, std::string_view key) {
    auto v = o.Optional(key);
    return v ? v->String() : std::string();
}

bool IsLinkAt(int folder, const char* name) {
    struct stat st {};
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

MessageInbox::MessageInbox(std::string folder) : folder_(std::move(folder)) {}

PushMessage MessageInbox::Parse(std::string_view text, const std::string& file) {
    const nlohmann::json doc = ParseDataFile(text, file);
    JsonObject root(JsonValue(doc, file), {"from", "link", "notification", "data"});
    PushMessage m;
    m.from = OptionalString(root, "from");
    if (auto link = root.Optional("link")) m.link = link->String();
    // Without this key the optional stays empty; an empty object gives a notification whose texts
    // are empty.
    if (auto n = root.Optional("notification")) {
        JsonObject o(*n, {"title", "body", "android"});
        Notification& note = m.notification.emplace();
        note.title = OptionalString(o, "title");
        note.body = OptionalString(o, "body");
        if (auto android = o.Optional("android")) {
            JsonObject a(*android, {"channel_id"});
            note.android.emplace().channelId = OptionalString(a, "channel_id");
        }
    }
    if (auto data = root.Optional("data")) {
        JsonObject o(*data);
        for (auto& [key, value] : o.Members()) m.data.emplace_back(key, value.String());
    }
    return m;
}

MessageInbox::~MessageInbox() {
    CloseFolders();
}

void MessageInbox::CloseFolders() {
    for (int* fd : {&inboxFd_, &doneFd_, &badFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    ready_ = false;
}

void MessageInbox::GiveUp(std::string_view what) {
    DeviceLog().warn("push: {}; it is left alone and no messages are read this run", what);
    CloseFolders();
    broken_ = true;
}

int MessageInbox::OpenSub(const char* name) {
    const std::string shown = std::string(kFolderName) + "/" + name;
    if (::mkdirat(inboxFd_, name, 0700) != 0 && errno != EEXIST) {
        GiveUp("could not make " + shown + ": " + std::strerror(errno));
        return -1;
    }
    const int fd = ::openat(inboxFd_, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        GiveUp(shown + (IsLinkAt(inboxFd_, name) ? " is a link" : " is not a folder"));
        return -1;
    }
    return fd;
}

bool MessageInbox::Ready() {
    if (ready_) return true;
    if (broken_) return false;
    // The save folder may be a link (a player's choice); the inbox below it
    // may not.
    const size_t slash = folder_.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        !RealFileSystem::Instance().MakeFolder(folder_.substr(0, slash))) {
        GiveUp("could not make the save folder of " + EscapeForLog(folder_));
        return false;
    }
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
        GiveUp("could not make " + EscapeForLog(folder_) + ": " + std::strerror(errno));
        return false;
    }
    inboxFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inboxFd_ < 0) {
        GiveUp(EscapeForLog(folder_) +
               (IsLinkAt(AT_FDCWD, folder_.c_str()) ? " is a link" : " is not a folder"));
        return false;
    }
    doneFd_ = OpenSub("done");
    if (doneFd_ < 0) return false;
    badFd_ = OpenSub("bad");
    if (badFd_ < 0) return false;
    ready_ = true;
    rescan_ = true;
    return true;
}

void MessageInbox::Poll(double now, std::vector<PushMessage>& out) {
    // What is left of the last listing goes on at once.
    if (ready_ && next_ < waiting_.size()) return TakeWaiting(out);
    if (polled_ && now - lastPoll_ < kPollSeconds) return;
    polled_ = true;
    lastPoll_ = now;
    if (!Ready()) return;
    // Still the folder that was opened? Removed or replaced under us, it is
    // opened again (and looked at again) at the next poll.
    struct stat named {
    }, opened{};
    if (::lstat(folder_.c_str(), &named) != 0 || ::fstat(inboxFd_, &opened) != 0 ||
        named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) {
        CloseFolders();
        return;
    }
    const FolderStamp stamp{opened.st_ino, opened.st_mtim.tv_sec, opened.st_mtim.tv_nsec};
    if (stamp == seen_ && !rescan_) return;
    seen_ = stamp;
    // Two changes close together can share a time stamp, so a folder
    // changed in the last moments is listed again at the next poll.
    timespec wall{};
    ::clock_gettime(CLOCK_REALTIME, &wall);
    rescan_ = wall.tv_sec - opened.st_mtim.tv_sec < 2;
    List();
    TakeWaiting(out);
}

void MessageInbox::List() {
    waiting_.clear();
    next_ = 0;
    const int fd = ::dup(inboxFd_);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= kSuffix.size() || name.front() == '.' || !name.ends_with(kSuffix))
            continue;
        if (givenUp_.contains(std::string(name))) continue;
        waiting_.emplace_back(name);
    }
    ::closedir(dir);
    // In name order, so messages dropped together arrive as a writer named them.
    std::sort(waiting_.begin(), waiting_.end());
    std::erase_if(unparsed_, [&](const Unparsed& u) {
        return !std::binary_search(waiting_.begin(), waiting_.end(), u.name);
    });
}

void MessageInbox::TakeWaiting(std::vector<PushMessage>& out) {
    if (next_ >= waiting_.size()) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kBudgetSeconds));
    do {
        if (!Take(waiting_[next_++], out)) rescan_ = true;
    } while (ready_ && next_ < waiting_.size() && Clock::now() < until);
}

ReadStatus MessageInbox::ReadMessage(const std::string& name, std::vector<std::uint8_t>& out) {
    out.clear();
    // Without following a link or blocking on a pipe, then checked: only a
    // plain file of the inbox itself is read.
    const int fd = ::openat(inboxFd_, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::NotFound;
        if (errno == ELOOP || errno == ENXIO) return ReadStatus::NotRegular;
        DeviceLog().warn("push: could not open inbox/{}: {}", EscapeForLog(name),
                         std::strerror(errno));
        return ReadStatus::Error;
    }
    struct stat st {};
    ReadStatus status = ReadStatus::Ok;
    if (::fstat(fd, &st) != 0) {
        status = ReadStatus::Error;
    } else if (!S_ISREG(st.st_mode)) {
        status = ReadStatus::NotRegular;
    } else {
        status = ReadToEnd(fd, kMaxBytes, out);
        if (status == ReadStatus::Error)
            DeviceLog().warn("push: could not read inbox/{}: {}", EscapeForLog(name),
                             std::strerror(errno));
    }
    ::close(fd);
    if (status != ReadStatus::Ok) out.clear();
    return status;
}

bool MessageInbox::Take(const std::string& name, std::vector<PushMessage>& out) {
    const std::string shown = std::string(kFolderName) + "/" + name;
    std::vector<std::uint8_t> bytes;
    switch (ReadMessage(name, bytes)) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::NotFound:
            return true;
        case ReadStatus::TooLarge:
            DeviceLog().warn("push: {} is over 64 KiB; moved to inbox/bad/", EscapeForLog(shown));
            MoveTo(Sub::Bad, name);
            return true;
        case ReadStatus::NotRegular:
            DeviceLog().warn("push: {} is not a plain file; moved to inbox/bad/",
                             EscapeForLog(shown));
            MoveTo(Sub::Bad, name);
            return true;
        case ReadStatus::Error:
            givenUp_.insert(name);  // logged above
            return true;
    }
    try {
        out.push_back(Parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), shown));
    } catch (const DataError& e) {
        // Perhaps still being written: bad only if it is the same a poll later.
        struct stat st {};
        ::fstatat(inboxFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
        const Unparsed seen{name,
                            static_cast<std::int64_t>(st.st_size),
                            {st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec}};
        auto it = std::find_if(unparsed_.begin(), unparsed_.end(),
                               [&](const Unparsed& u) { return u.name == name; });
        if (it == unparsed_.end()) {
            unparsed_.push_back(seen);
            return false;
        }
        if (it->size != seen.size || !(it->changed == seen.changed)) {
            *it = seen;
            return false;
        }
        unparsed_.erase(it);
        DeviceLog().warn("push: {}; moved to inbox/bad/", EscapeForLog(e.what()));
        MoveTo(Sub::Bad, name);
        return true;
    }
    MoveTo(Sub::Done, name);
    return true;
}

void MessageInbox::MoveTo(Sub sub, const std::string& name) {
    const int to = sub == Sub::Done ? doneFd_ : badFd_;
    const char* subName = sub == Sub::Done ? "done" : "bad";
    // An earlier message of the same name is kept: this one takes a number.
    // The move itself refuses to replace anything, so a name taken meanwhile
    // is never lost either.
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    const std::string key = std::string(subName) + "/" + stem;
    auto found = nextNumber_.find(key);
    int n = found == nextNumber_.end() ? 1 : found->second;
    for (;; ++n) {
        const std::string target =
            n == 1 ? name : stem + "." + std::to_string(n) + std::string(kSuffix);
        if (MoveNoReplace(inboxFd_, name.c_str(), to, target.c_str()) == 0) break;
        if (errno == EEXIST && n < std::numeric_limits<int>::max()) continue;
        DeviceLog().warn("push: could not move inbox/{} to inbox/{}/: {}", EscapeForLog(name),
                         subName, std::strerror(errno));
        givenUp_.insert(name);
        return;
    }
    nextNumber_[key] = n == 1 ? 2 : n + 1;
}

}  // namespace pg
