/*
 * Reads push messages dropped into a folder as JSON files. Poll limits how often the folder is
 * looked at, Ready makes the subfolders, and Scan lists the names when the folder's stamp has
 * changed or rescan_ asks for it. Take then reads each file, and MoveTo puts it into done or bad.
 * rescan_ carries unfinished work to the next poll, while givenUp_ keeps names that could not be
 * read or moved from being tried again.
 */
#include "platform/services/MessageInbox.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/data/JsonReader.h"
#include "platform/store/FileSystem.h"

namespace pg {
namespace {

// How a message file's name ends; a name that is only this is not one.
constexpr std::string_view kSuffix = ".json";

std::string OptionalString(JsonObject& o, std::string_view key) {
    auto v = o.Optional(key);
    return v ? v->String() : std::string();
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

bool MessageInbox::Ready() {
    if (ready_) return true;
    if (broken_) return false;
    FileSystem& fs = RealFileSystem::Instance();
    if (fs.MakeFolder(folder_ + "/done") && fs.MakeFolder(folder_ + "/bad")) {
        ready_ = true;
        // Forces a listing at this poll, even if the stamp equals the one last seen.
        rescan_ = true;
        return true;
    }
    DeviceLog().warn("push: could not make {}; no messages are read this run",
                     EscapeForLog(folder_));
    // Holds for the life of this object, so the warning is given once.
    broken_ = true;
    return false;
}

void MessageInbox::Poll(double now, std::vector<PushMessage>& out) {
    // The first poll goes through whatever `now` is.
    if (polled_ && now - lastPoll_ < kPollSeconds) return;
    polled_ = true;
    lastPoll_ = now;
    if (!Ready()) return;
    struct stat st {};
    if (::stat(folder_.c_str(), &st) != 0) {
        ready_ = false;  // removed under us: made again at the next poll
        return;
    }
    const FolderStamp stamp{st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    // Adding, removing or renaming a file changes the folder's time, but writing into one already
    // there does not; such files are looked at again through rescan_.
    if (stamp == seen_ && !rescan_) return;
    // Taken before Scan, whose own moves change the folder, so the next poll lists it again.
    seen_ = stamp;
    // Two changes close together can share a time stamp, so a folder
    // changed in the last moments is listed again at the next poll.
    timespec wall{};
    ::clock_gettime(CLOCK_REALTIME, &wall);
    // Assigned before Scan, which can only raise it. After a change at second 100, a clock at 101
    // asks for another listing and one at 102 does not.
    rescan_ = wall.tv_sec - st.st_mtim.tv_sec < 2;
    Scan(out);
}

void MessageInbox::Scan(std::vector<PushMessage>& out) {
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Dot names are passed over, so a writer can fill a hidden file and rename it once
        // complete.
        if (name.size() <= kSuffix.size() || name.front() == '.' || !name.ends_with(kSuffix))
            continue;
        if (givenUp_.contains(std::string(name))) continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    // In name order, so messages dropped together arrive as a writer named them.
    std::sort(names.begin(), names.end());
    // Forgets files that have gone, so a new file under an old name starts afresh. The search
    // relies on the sort above.
    std::erase_if(unparsed_, [&](const Unparsed& u) {
        return !std::binary_search(names.begin(), names.end(), u.name);
    });
    for (size_t i = 0; i < names.size(); ++i) {
        if (i == kMaxPerPoll) {
            rescan_ = true;
            break;
        }
        if (!Take(names[i], out)) rescan_ = true;
    }
}

// False asks for another look at the next poll; true means none is needed.
bool MessageInbox::Take(const std::string& name, std::vector<PushMessage>& out) {
    const std::string path = folder_ + "/" + name;
    const std::string shown = std::string(kFolderName) + "/" + name;
    std::vector<std::uint8_t> bytes;
    switch (RealFileSystem::Instance().ReadFile(path, kMaxBytes, bytes)) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::NotFound:
            return true;
        case ReadStatus::TooLarge:
            DeviceLog().warn("push: {} is over 64 KiB; moved to inbox/bad/", EscapeForLog(shown));
            MoveTo("bad", name);
            return true;
        case ReadStatus::NotRegular:
            DeviceLog().warn("push: {} is not a plain file; moved to inbox/bad/",
                             EscapeForLog(shown));
            MoveTo("bad", name);
            return true;
        case ReadStatus::Error:
            givenUp_.insert(name);  // the file system has said why
            return true;
    }
    try {
        // Parse finishes before anything is appended, so a file that fails leaves `out` as it was.
        out.push_back(Parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), shown));
    } catch (const DataError& e) {
        // Perhaps still being written: bad only if it is the same a poll later.
        struct stat st {};
        ::lstat(path.c_str(), &st);
        const Unparsed seen{name,
                            static_cast<std::int64_t>(st.st_size),
                            {st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec}};
        auto it = std::find_if(unparsed_.begin(), unparsed_.end(),
                               [&](const Unparsed& u) { return u.name == name; });
        if (it == unparsed_.end()) {
            unparsed_.push_back(seen);
            return false;
        }
        // A change since the last try starts the wait again: a file seen at 100 bytes, then 180,
        // then 180 unchanged goes to bad at the third try.
        if (it->size != seen.size || !(it->changed == seen.changed)) {
            *it = seen;
            return false;
        }
        unparsed_.erase(it);
        DeviceLog().warn("push: {}; moved to inbox/bad/", EscapeForLog(e.what()));
        MoveTo("bad", name);
        return true;
    }
    // If this move fails, MoveTo notes the name in givenUp_, so the message is not delivered again
    // at the next poll.
    MoveTo("done", name);
    return true;
}

void MessageInbox::MoveTo(const char* sub, const std::string& name) {
    FileSystem& fs = RealFileSystem::Instance();
    const std::string from = folder_ + "/" + name;
    const std::string base = folder_ + "/" + sub + "/";
    // An earlier message of the same name is kept: this one takes a number.
    std::string to = base + name;
    // Scan admits only names longer than kSuffix that end in it, so the subtraction cannot wrap.
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    // With a.json taken, a.2.json is tried, then a.3.json.
    for (int n = 2; fs.Exists(to) && n < 1000; ++n)
        to = base + stem + "." + std::to_string(n) + std::string(kSuffix);
    if (!fs.Rename(from, to)) givenUp_.insert(name);  // logged by the file system
}

}  // namespace pg
