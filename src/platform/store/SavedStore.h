#pragma once
// The persisted key-value store: integer and string entries, kept in memory
// and written as one whole snapshot on an explicit Save().
//
// Files in the folder: prefs.bin (the snapshot), prefs.bak (the previous good
// snapshot), prefs.tmp (a save in progress, never read). Save() writes and
// flushes prefs.tmp, moves the current good prefs.bin to prefs.bak, renames
// prefs.tmp over prefs.bin and flushes the folder, so a crash at any point
// leaves either the old or the new snapshot readable. Load() keeps a file that
// fails its check aside as <name>.damaged-<n> and falls back to the backup.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/FileSystem.h"
#include "platform/store/Snapshot.h"

namespace pg {

class SavedStore {
  public:
    static constexpr std::string_view kMainName = "prefs.bin";
    static constexpr std::string_view kBackupName = "prefs.bak";
    static constexpr std::string_view kTempName = "prefs.tmp";

    explicit SavedStore(std::string saveFolder, FileSystem& files = RealFileSystem::Instance());

    // Replaces the entries with the saved snapshot: the main file, else the
    // backup. False when neither was good and the store starts empty.
    bool Load();
    // Writes every entry. False (and logged) when the new snapshot did not
    // reach the disk in full; the previous one then stays readable.
    bool Save();

    // A read of the wrong kind returns the default and logs a warning; the
    // entry itself is kept as it is.
    int GetInt(const std::string& key, int def = 0) const;
    std::string GetString(const std::string& key, const std::string& def) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    // The stored string itself, for a reader that must not copy it (one
    // polled every frame); null when absent or not a string.
    const std::string* FindString(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Counts successful saves, carried across loads.
    std::uint64_t Generation() const { return generation; }
    const StoreEntries& Entries() const { return entries; }
    const std::string& Folder() const { return folder; }

  private:
    enum class FileState { Good, Missing, Unusable, Unread };

    std::string PathOf(std::string_view name) const;
    FileState ReadSnapshot(std::string_view name, Snapshot& out);
    // Renames a file the store will not use to NAME.damaged-N; false when
    // it could not.
    bool KeepAside(std::string_view name, std::string_view why);
    bool SaveFailed(std::string_view step, std::string_view name, std::string_view consequence);

    std::string folder;
    FileSystem& fs;
    StoreEntries entries;
    std::uint64_t generation = 0;
    // prefs.bin holds a good snapshot (read or written by us), so a save
    // must keep it as the backup rather than write over it.
    bool mainIsGood = false;
    // prefs.bin or prefs.bak could not be read at the load (not found
    // wanting, just not read): it may hold the newest good snapshot, so the
    // save that would replace it keeps it aside first.
    bool mainUnread = false;
    bool backupUnread = false;
};

}  // namespace pg
