#pragma once
// The few file operations a save needs. They sit behind an interface so tests
// can fail any one of them, or cut the power between any two.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pg {

enum class FileHandle : int {};

// NotRegular: something other than a plain file has the name (a link, a
// pipe, a device, a folder); it is never opened for reading.
enum class ReadStatus { Ok, NotFound, TooLarge, NotRegular, Error };

// What has a name, the name itself looked at (a link is not followed).
enum class EntryKind { Missing, PlainFile, Link, Other };

// What a whole-file write may take the place of. The game's own files in
// its save folder replace whatever was planted under their names (a link is
// replaced, never followed); a name a person gave (an output named on the
// command line) is written only where nothing, or a plain file, has it.
enum class Replace { AnyEntry, OnlyPlainFile };

// Reads an open file from where it stands to its end, in chunks, so a file
// that grows meanwhile cannot push `out` past `maxBytes` (TooLarge). On
// Error errno says why; `out` is empty unless Ok. The caller closes `fd`.
ReadStatus ReadToEnd(int fd, std::size_t maxBytes, std::vector<std::uint8_t>& out);

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Reads the whole file into `out`; a file over `maxBytes` gives TooLarge.
    virtual ReadStatus ReadFile(const std::string& path, std::size_t maxBytes,
                                std::vector<std::uint8_t>& out) = 0;
    // Creates a new file and opens it for writing. Fails when anything
    // already has the name, so a write never lands in a file it did not
    // create or follows a link planted there.
    virtual std::optional<FileHandle> CreateForWrite(const std::string& path) = 0;
    // Opens a plain file for appending, creating it if missing; `size` is
    // its length then. Fails for anything else under the name (a link is
    // not followed, a pipe or a device is not written to).
    virtual std::optional<FileHandle> OpenForAppend(const std::string& path,
                                                    std::uint64_t& size) = 0;
    // Appends all of `bytes`, or fails.
    virtual bool Write(FileHandle file, std::span<const std::uint8_t> bytes) = 0;
    // Cuts the file to its first `size` bytes; a later append goes on from there.
    virtual bool Truncate(FileHandle file, std::uint64_t size) = 0;
    // Makes the file's contents durable (fsync). Its name is not durable yet.
    virtual bool Flush(FileHandle file) = 0;
    // Releases the handle whatever it returns; false reports a late write error.
    virtual bool Close(FileHandle file) = 0;
    // Atomically puts `from` in place of `to`.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Makes the folder's creations, renames and removals durable.
    virtual bool FlushDirectory(const std::string& path) = 0;
    // True when anything has the name (a link is not followed).
    virtual bool Exists(const std::string& path) = 0;
    // What has the name; Missing also when it cannot be looked at.
    virtual EntryKind KindOf(const std::string& path) = 0;
    // Creates the folder and any missing parents.
    virtual bool MakeFolder(const std::string& path) = 0;
};

// Writes `bytes` as the file `path` whole or not at all: into a new file
// beside it, flushed, then renamed over `path` and the folder flushed. False,
// logged, when any step fails. With Replace::AnyEntry a leftover of an
// interrupted write (PATH.tmp, a plain file or a link) is removed first and
// whatever has the name is replaced, never followed. With
// Replace::OnlyPlainFile a path held by anything but a plain file is refused
// before anything is written, and the new file takes a temporary name that
// nothing has yet, so nothing else beside it is touched.
bool WriteWholeFile(FileSystem& fs, const std::string& path, std::span<const std::uint8_t> bytes,
                    Replace replace = Replace::AnyEntry);
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    Replace replace = Replace::AnyEntry);
// Why a named output cannot be written there, or empty when it can: a path
// held by something other than a plain file. For refusing it before a run.
std::string RefusedOutputPath(const std::string& path);

inline std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Told of every change made through the real file system that a copy of
// it kept elsewhere (the browser's storage, for the web app) must repeat, in
// the order they were made. Each call stands for one whole step: a file's
// contents as they are now, a rename, a removal.
class FileMirror {
  public:
    virtual ~FileMirror() = default;
    // The file's contents were flushed, or appended to.
    virtual void Stored(const std::string& path) = 0;
    virtual void Moved(const std::string& from, const std::string& to) = 0;
    virtual void Removed(const std::string& path) = 0;
};

// POSIX files. Failures are logged here with the system's reason. One for
// the process: without a mirror it keeps no state of its own, so the
// engines of every thread use it at once.
class RealFileSystem final : public FileSystem {
  public:
    static RealFileSystem& Instance();

    // Reports every later change to `mirror` (null: to nothing). Only what
    // succeeded is reported. A mirror keeps the names of the files open for
    // writing unguarded: only a program that plays on one thread sets one
    // (the web app).
    void SetMirror(FileMirror* mirror);

    ReadStatus ReadFile(const std::string& path, std::size_t maxBytes,
                        std::vector<std::uint8_t>& out) override;
    std::optional<FileHandle> CreateForWrite(const std::string& path) override;
    std::optional<FileHandle> OpenForAppend(const std::string& path, std::uint64_t& size) override;
    bool Write(FileHandle file, std::span<const std::uint8_t> bytes) override;
    bool Truncate(FileHandle file, std::uint64_t size) override;
    bool Flush(FileHandle file) override;
    bool Close(FileHandle file) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool FlushDirectory(const std::string& path) override;
    bool Exists(const std::string& path) override;
    EntryKind KindOf(const std::string& path) override;
    bool MakeFolder(const std::string& path) override;

  private:
    struct Written {
        std::string path;
        bool append = false;
    };
    // Tells the mirror of a file written to: the appended ones as they
    // grow or shrink, the created ones as they are flushed.
    void Report(FileHandle file, bool append);
    FileMirror* mirror_ = nullptr;
    // The files open for writing, while a mirror needs their names.
    std::unordered_map<int, Written> written_;
};

}  // namespace pg
