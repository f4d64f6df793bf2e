#pragma once
// Shared pieces of the store tests: a scratch folder on the real disk, a file
// system that fails chosen calls, and log helpers.
#include <spdlog/common.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/FileSystem.h"

namespace pg::test {

// A fresh folder under the test temp dir, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string File(std::string_view name) const { return path + "/" + std::string(name); }
    std::vector<std::string> Names() const;

  private:
    std::string path;
};

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

enum class FsCall {
    Read,
    Create,
    Append,
    Write,
    Truncate,
    Flush,
    Close,
    Rename,
    Remove,
    FlushDirectory,
    Exists
};

// Passes calls to another file system, except that the n-th call of one kind
// (counted from FailCall) fails without reaching it.
class FaultyFileSystem final : public FileSystem {
  public:
    explicit FaultyFileSystem(FileSystem& wrapped) : inner(wrapped) {}

    void FailCall(FsCall call, int nth);
    void Heal() { failing = false; }
    bool Failed() const { return failed; }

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
    bool Fails(FsCall call);

    FileSystem& inner;
    bool failing = false;
    bool failed = false;
    FsCall target = FsCall::Read;
    int remaining = 0;
};

// Lines captured since the fixture started that contain every one of `parts`.
int CountLogLines(std::initializer_list<std::string_view> parts);

// Captures the device log for the life of the object.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string All() const;
};

// Silences the device log for tests that load thousands of damaged disks.
class QuietLog {
  public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    spdlog::level::level_enum saved;
};

}  // namespace pg::test
