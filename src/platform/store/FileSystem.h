#pragma once
// The few file operations a save needs. They sit behind an interface so tests
// can fail any one of them, or cut the power between any two.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pg {

enum class FileHandle : int {};

enum class ReadStatus { Ok, NotFound, TooLarge, Error };

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Reads the whole file into `out`; a file over `maxBytes` gives TooLarge.
    virtual ReadStatus ReadFile(const std::string& path, std::size_t maxBytes,
                                std::vector<std::uint8_t>& out) = 0;
    // Creates the file, or empties an existing one, and opens it for writing.
    virtual std::optional<FileHandle> CreateForWrite(const std::string& path) = 0;
    // Appends all of `bytes`, or fails.
    virtual bool Write(FileHandle file, std::span<const std::uint8_t> bytes) = 0;
    // Makes the file's contents durable (fsync). Its name is not durable yet.
    virtual bool Flush(FileHandle file) = 0;
    // Releases the handle whatever it returns; false reports a late write error.
    virtual bool Close(FileHandle file) = 0;
    // Atomically puts `from` in place of `to`.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Makes the folder's creations, renames and removals durable.
    virtual bool FlushDirectory(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
};

// POSIX files. Failures are logged here with the system's reason.
class RealFileSystem final : public FileSystem {
  public:
    static RealFileSystem& Instance();

    ReadStatus ReadFile(const std::string& path, std::size_t maxBytes,
                        std::vector<std::uint8_t>& out) override;
    std::optional<FileHandle> CreateForWrite(const std::string& path) override;
    bool Write(FileHandle file, std::span<const std::uint8_t> bytes) override;
    bool Flush(FileHandle file) override;
    bool Close(FileHandle file) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool FlushDirectory(const std::string& path) override;
    bool Exists(const std::string& path) override;
};

}  // namespace pg
