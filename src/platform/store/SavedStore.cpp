/*
 * Keeps the entries in memory and moves them to and from disk as whole numbered snapshots. Load
 * tries the main file, then the backup, and records in three flags what it learned about the files
 * on disk. Save relies on those flags to decide which file may be replaced, which becomes the
 * backup and which must first be moved aside, and updates them as each rename succeeds. Setters
 * and deletes change memory only, so they are lost unless a Save follows.
 */
#include "platform/store/SavedStore.h"

#include <utility>
#include <variant>

#include "platform/core/Log.h"

namespace pg {
namespace {

// SetInt stores an int and GetInt looks for an int32_t in the variant; the two must be the same
// size for a value to come back unchanged.
static_assert(sizeof(int) == sizeof(std::int32_t), "entries are 32-bit integers");

// More kept-aside files than this means something else is wrong; stop
// keeping copies rather than fill the disk.
constexpr int kMaxKeptAside = 1000;

}  // namespace

SavedStore::SavedStore(std::string saveFolder, FileSystem& files)
    : folder(std::move(saveFolder)), fs(files) {}

std::string SavedStore::PathOf(std::string_view name) const {
    // With no folder the bare name is used, relative to the working directory. "save" and "save/"
    // both give "save/prefs.bin".
    if (folder.empty()) return std::string(name);
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

bool SavedStore::Load() {
    // Everything known from an earlier load goes first, so a load that finds nothing good leaves
    // an empty store at generation 0 rather than the old entries.
    entries.clear();
    generation = 0;
    mainIsGood = false;
    mainUnread = false;
    backupUnread = false;

    Snapshot snapshot;
    const FileState main = ReadSnapshot(kMainName, snapshot);
    mainUnread = main == FileState::Unread;
    if (main == FileState::Good) {
        entries = std::move(snapshot.entries);
        generation = snapshot.generation;
        mainIsGood = true;
        return true;
    }
    // Reached only when the main file gave nothing. After a good main file the backup is not
    // looked at, and backupUnread stays false.
    const FileState backup = ReadSnapshot(kBackupName, snapshot);
    backupUnread = backup == FileState::Unread;
    if (backup == FileState::Good) {
        DeviceLog().warn("saved store: {} {}; using the backup {} (generation {})", kMainName,
                         main == FileState::Missing ? "is missing" : "is unusable", kBackupName,
                         snapshot.generation);
        // mainIsGood stays false here, so the next Save leaves this backup in place. With a backup
        // of generation 7, that save writes 8 as the main file and keeps 7; the save after it
        // moves 8 to the backup.
        entries = std::move(snapshot.entries);
        generation = snapshot.generation;
        return true;
    }
    if (main == FileState::Missing && backup == FileState::Missing) {
        DeviceLog().info("saved store: nothing saved yet in {}; starting from defaults",
                         EscapeForLog(folder));
    } else {
        DeviceLog().warn("saved store: no good snapshot in {}; starting from defaults",
                         EscapeForLog(folder));
    }
    return false;
}

// Sorts the outcome by what may be done with the file: one judged bad is moved aside at once,
// while one that could not be read stays put and is marked Unread for Save to deal with. A bad
// file counts as Unusable even if moving it failed.
SavedStore::FileState SavedStore::ReadSnapshot(std::string_view name, Snapshot& out) {
    std::vector<std::uint8_t> bytes;
    switch (fs.ReadFile(PathOf(name), snapshot_format::kMaxFileSize, bytes)) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::NotFound:
            return FileState::Missing;
        case ReadStatus::TooLarge:
            KeepAside(name, "failed its check (too large)");
            return FileState::Unusable;
        case ReadStatus::NotRegular:
            KeepAside(name, "is not a regular file");
            return FileState::Unusable;
        case ReadStatus::Error:
            // Possibly passing (a busy or failing disk): leave the file where it is.
            DeviceLog().warn("saved store: could not read {}", name);
            return FileState::Unread;
    }
    const DecodeStatus status = DecodeSnapshot(bytes, out);
    if (status == DecodeStatus::Ok) return FileState::Good;
    KeepAside(name, "failed its check (" + std::string(DescribeDecodeStatus(status)) + ")");
    return FileState::Unusable;
}

bool SavedStore::KeepAside(std::string_view name, std::string_view why) {
    const std::string from = PathOf(name);
    for (int n = 1; n <= kMaxKeptAside; ++n) {
        const std::string asideName = std::string(name) + ".damaged-" + std::to_string(n);
        const std::string aside = PathOf(asideName);
        // rename would replace an existing file, so a taken number is skipped: with .damaged-1
        // present, the next copy becomes .damaged-2. A failed rename ends the search, since
        // another number is not tried for it.
        if (fs.Exists(aside)) continue;
        if (!fs.Rename(from, aside)) break;
        fs.FlushDirectory(folder.empty() ? "." : folder);
        DeviceLog().warn("saved store: {} {}; kept aside as {}", name, why, asideName);
        return true;
    }
    DeviceLog().warn("saved store: {} {}; could not keep it aside", name, why);
    return false;
}

bool SavedStore::SaveFailed(std::string_view step, std::string_view name,
                            std::string_view consequence) {
    DeviceLog().warn("saved store: save failed: could not {} {}; {}", step, name, consequence);
    return false;
}

bool SavedStore::Save() {
    constexpr std::string_view kOldKept = "the previous snapshot is kept";
    constexpr std::string_view kUnread = "could not be read when loading";
    // The member itself moves on only at the very end, so a failed save does not use up a number.
    const std::uint64_t next = generation + 1;
    const std::vector<std::uint8_t> bytes = EncodeSnapshot(next, entries);
    // An empty result is how the encoder's failure shows; it is caught before any file is touched.
    if (bytes.empty()) return SaveFailed("encode", "the entries (too large)", kOldKept);

    const std::string temp = PathOf(kTempName);
    const std::string main = PathOf(kMainName);
    // A leftover of an interrupted save is never written into (it may be a
    // link planted to redirect the save): it goes, and the file is made anew.
    if (fs.Exists(temp) && !fs.Remove(temp)) return SaveFailed("remove", kTempName, kOldKept);
    std::optional<FileHandle> file = fs.CreateForWrite(temp);
    // Only a folder that is really gone is made again; any other failure to create the temp file
    // falls through to the plain error below.
    if (!file && !folder.empty() && !fs.Exists(folder)) {
        // The folder was removed while the game ran: nothing of the old
        // snapshot is left to keep, so the save makes the folder again.
        mainIsGood = mainUnread = backupUnread = false;
        DeviceLog().warn("saved store: the save folder {} is gone; making it again",
                         EscapeForLog(folder));
        if (fs.MakeFolder(folder)) file = fs.CreateForWrite(temp);
        if (!file) return SaveFailed("create", kTempName, "nothing is saved");
    }
    if (!file) return SaveFailed("create", kTempName, kOldKept);
    // Until the close has succeeded, each failure removes the temp file and leaves prefs.bin and
    // prefs.bak untouched.
    if (!fs.Write(*file, bytes)) {
        fs.Close(*file);
        fs.Remove(temp);
        return SaveFailed("write", kTempName, kOldKept);
    }
    if (!fs.Flush(*file)) {
        fs.Close(*file);
        fs.Remove(temp);
        return SaveFailed("flush", kTempName, kOldKept);
    }
    if (!fs.Close(*file)) {
        fs.Remove(temp);
        return SaveFailed("close", kTempName, kOldKept);
    }

    // The temp file is whole and durable from here on. The good main file
    // becomes the backup first; were the order reversed, a crash between the
    // two renames could leave no good file under either name.
    // A file never read was never judged: it may be the newest good save,
    // so it is kept aside before anything takes its name.
    if (mainIsGood && backupUnread) {
        // KeepAside also fails when the file has vanished since the load. Then there is nothing to
        // protect and the save goes on; it stops only if the file is still there.
        if (!KeepAside(kBackupName, kUnread) && fs.Exists(PathOf(kBackupName))) {
            fs.Remove(temp);
            return SaveFailed("keep aside", kBackupName, kOldKept);
        }
        backupUnread = false;
    }
    if (mainIsGood) {
        // This replaces the older backup in one step. From here until the last rename prefs.bin
        // does not exist, and a Load in that state finds the previous snapshot in the backup.
        if (fs.Rename(main, PathOf(kBackupName))) {
            mainIsGood = false;
        } else if (fs.Exists(main)) {
            fs.Remove(temp);
            return SaveFailed("back up", kMainName, kOldKept);
        } else {
            // Removed behind our back: nothing to keep, carry on.
            mainIsGood = false;
        }
    }
    // Never true together with mainIsGood: Load sets it only for a main file that was not good,
    // and Save clears it before marking the new one good.
    if (mainUnread) {
        if (!KeepAside(kMainName, kUnread) && fs.Exists(main)) {
            fs.Remove(temp);
            return SaveFailed("keep aside", kMainName, "it is left as it was");
        }
        mainUnread = false;
    }
    if (!fs.Rename(temp, main)) {
        fs.Remove(temp);
        return SaveFailed("rename over", kMainName, "the previous snapshot is in the backup");
    }
    // Set before the folder flush, because the new file already has the name even if that flush
    // fails; the next Save must then treat it as the snapshot to back up.
    mainIsGood = true;
    if (!fs.FlushDirectory(folder.empty() ? "." : folder)) {
        return SaveFailed("flush the folder of", kMainName,
                          "the new snapshot may be lost on power failure");
    }
    generation = next;
    return true;
}

int SavedStore::GetInt(const std::string& key, int def) const {
    const auto it = entries.find(key);
    if (it == entries.end()) return def;
    // An absent key gives the default silently, as it is normal on a first run; only an entry of
    // the other kind is worth a warning.
    if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
    DeviceLog().warn("saved store: \"{}\" holds a string, read as an integer; using the default",
                     EscapeForLog(key));
    return def;
}

std::string SavedStore::GetString(const std::string& key, const std::string& def) const {
    const auto it = entries.find(key);
    if (it == entries.end()) return def;
    if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    DeviceLog().warn("saved store: \"{}\" holds an integer, read as a string; using the default",
                     EscapeForLog(key));
    return def;
}

const std::string* SavedStore::FindString(const std::string& key) const {
    const auto it = entries.find(key);
    // The pointer leads into the entry itself, so it must not be kept across a Load, a delete or a
    // SetInt on the same key.
    return it == entries.end() ? nullptr : std::get_if<std::string>(&it->second);
}

void SavedStore::SetInt(const std::string& key, int value) {
    // Replaces whatever the key held, a string included, so an entry can change kind.
    entries[key] = value;
}

void SavedStore::SetString(const std::string& key, const std::string& value) {
    entries[key] = value;
}

bool SavedStore::HasKey(const std::string& key) const {
    return entries.contains(key);
}

void SavedStore::DeleteKey(const std::string& key) {
    entries.erase(key);
}

void SavedStore::DeleteAll() {
    // The generation and the file flags stay, so the next Save writes an empty snapshot with the
    // next number and still backs up a good main file.
    entries.clear();
}

}  // namespace pg
