#pragma once
// An in-memory disk that remembers what is durable: file contents only after
// Flush, creations, renames and removals only after FlushDirectory. After a
// simulated power cut it lists every disk the cut could have left behind.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/FileSystem.h"

namespace pg::test {

class MemoryFileSystem final : public FileSystem {
  public:
    // Lets `calls` more calls through; every later one fails and changes
    // nothing, as if the power went right then.
    void CutPowerAfter(int calls);
    bool PowerWasCut() const { return powerCut; }

    // Every disk the power cut can leave: each unflushed write kept, dropped,
    // garbled or torn, each unflushed truncation kept or dropped, each
    // unflushed name change kept or undone, in every combination (a change
    // whose entry was itself lost is lost with it).
    std::vector<MemoryFileSystem> AfterPowerLoss() const;

    // Test access, durable at once and not counted as calls.
    void PutFile(const std::string& path, std::vector<std::uint8_t> bytes);
    std::optional<std::vector<std::uint8_t>> FileBytes(const std::string& path) const;
    std::string Describe() const;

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
    struct DataOp {
        bool truncate = false;  // cut to `offset` bytes
        std::size_t offset = 0;
        std::vector<std::uint8_t> bytes;
    };
    struct Inode {
        std::vector<std::uint8_t> durable;
        std::vector<std::uint8_t> current;
        std::vector<DataOp> pending;
    };
    // A name change as the directory records it: `to` (may be empty) now
    // names `inode`, and `from` (may be empty) no longer does.
    struct NameOp {
        std::string from;
        std::string to;
        int inode = 0;
    };
    struct OpenFile {
        int inode = 0;
        std::size_t position = 0;
    };

    bool Call();
    void Record(NameOp op);
    static bool Apply(std::map<std::string, int>& names, const NameOp& op);

    std::map<int, Inode> inodes;
    std::map<std::string, int> names;
    std::map<std::string, int> durableNames;
    std::vector<NameOp> pendingNames;
    std::map<int, OpenFile> openFiles;
    int nextInode = 1;
    int nextHandle = 1;
    int callsLeft = -1;
    bool powerCut = false;
};

}  // namespace pg::test
