/*
 * Keeps files in memory twice over, as the program sees them and as they would survive a power
 * cut. Changes show at once but wait in queues: writes and truncations on their inode until Flush,
 * creations, renames and removals in one list until FlushDirectory. AfterPowerLoss turns whatever
 * is still queued into the disks a restart could find. The file operations first go through
 * Call(), which can start failing after a set number of calls, so a test can stop a save at a
 * chosen step.
 */
#include "MemoryFileSystem.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace pg::test {
namespace {

// AfterPowerLoss casts a digit straight to this type, so Kept has to stay first and kWriteFates
// has to match the number of fates.
enum class WriteFate { Kept, Dropped, Garbled, Torn };
constexpr int kWriteFates = 4;

// Bytes between the old end and the offset become zeros: 3 bytes written at offset 4 of an empty
// file leave 7, the first 4 zero. That happens when an earlier write was lost and a later one was
// not.
void WriteAt(std::vector<std::uint8_t>& content, std::size_t offset,
             std::span<const std::uint8_t> bytes) {
    if (content.size() < offset + bytes.size()) content.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));
}

// "save/a.bin" gives "save" and a bare name gives ".". FlushDirectory compares this text exactly,
// so its path must be spelled the same way, without a trailing slash.
std::string Parent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

// With 2, two calls succeed and the third fails; with 0 the first one fails. A negative count
// never cuts.
void MemoryFileSystem::CutPowerAfter(int calls) {
    callsLeft = calls;
    powerCut = false;
}

// The count stays at 0 once reached, so every later call fails too until CutPowerAfter sets a new
// one.
bool MemoryFileSystem::Call() {
    if (callsLeft == 0) {
        powerCut = true;
        return false;
    }
    if (callsLeft > 0) --callsLeft;
    return true;
}

// Returns false and leaves the names untouched when the change cannot take effect.
bool MemoryFileSystem::Apply(std::map<std::string, int>& names, const NameOp& op) {
    // A directory never holds the effect of a change without the entry that
    // change acted on: renaming or removing needs `from` to name the inode,
    // creating needs the name free. Otherwise the change depended on an
    // earlier one that was lost, and it is lost too.
    if (!op.from.empty()) {
        const auto it = names.find(op.from);
        if (it == names.end() || it->second != op.inode) return false;
        names.erase(it);
    } else if (names.contains(op.to)) {
        return false;
    }
    // A rename onto a taken name replaces that entry. A removal has an empty `to` and ends with
    // the erase.
    if (!op.to.empty()) names[op.to] = op.inode;
    return true;
}

// The callers have checked the visible names already, so the result of Apply is not needed here.
// The queue keeps the order of the calls, which the replay relies on.
void MemoryFileSystem::Record(NameOp op) {
    Apply(names, op);
    pendingNames.push_back(std::move(op));
}

// One write and one rename pending give 4 * 2 = 8 disks; nothing pending gives one, the durable
// state. Some disks can be equal, as when a rename is lost along with the creation it needed.
std::vector<MemoryFileSystem> MemoryFileSystem::AfterPowerLoss() const {
    // One digit per unflushed operation, counted through in mixed radix.
    struct Choice {
        // Relies on inode ids never being 0.
        int inode = 0;  // data op when nonzero, else name op
        std::size_t index = 0;
        int radix = 2;
    };
    std::vector<Choice> choices;
    for (const auto& [id, inode] : inodes) {
        for (std::size_t i = 0; i < inode.pending.size(); ++i) {
            choices.push_back({id, i, inode.pending[i].truncate ? 2 : kWriteFates});
        }
    }
    for (std::size_t i = 0; i < pendingNames.size(); ++i) choices.push_back({0, i, 2});

    std::size_t total = 1;
    for (const Choice& c : choices) {
        total *= static_cast<std::size_t>(c.radix);
        // Checked after each factor, so the product stops growing long before it could overflow.
        if (total > 1'000'000) throw std::logic_error("too many unflushed operations to list");
    }

    std::vector<MemoryFileSystem> disks;
    disks.reserve(total);
    std::vector<int> digits(choices.size(), 0);
    for (std::size_t n = 0; n < total; ++n) {
        MemoryFileSystem disk;
        // Files created on the restored disk must not reuse the id of an existing inode. Open
        // handles and the countdown are not carried over.
        disk.nextInode = nextInode;
        for (const auto& [id, inode] : inodes) disk.inodes[id].durable = inode.durable;
        disk.durableNames = durableNames;
        for (std::size_t c = 0; c < choices.size(); ++c) {
            const Choice& choice = choices[c];
            if (choice.inode == 0) {
                // Digit 0 means the change reached the disk, 1 that it was lost; Apply may still
                // refuse it if an earlier one it needs was lost.
                if (digits[c] == 0) Apply(disk.durableNames, pendingNames[choice.index]);
                continue;
            }
            const DataOp& op = inodes.at(choice.inode).pending[choice.index];
            std::vector<std::uint8_t>& content = disk.inodes[choice.inode].durable;
            if (op.truncate) {
                // Only ever shortens: with earlier writes lost, the content may already end before
                // the cut.
                if (digits[c] == 0 && content.size() > op.offset) content.resize(op.offset);
                continue;
            }
            switch (static_cast<WriteFate>(digits[c])) {
                case WriteFate::Kept:
                    WriteAt(content, op.offset, op.bytes);
                    break;
                case WriteFate::Dropped:
                    break;
                case WriteFate::Garbled: {
                    std::vector<std::uint8_t> garbled = op.bytes;
                    for (std::size_t i = 0; i < garbled.size(); ++i) {
                        // Length and offset stay right and only the content is wrong: the first
                        // byte is XORed with 0x5A, the second with 0x61.
                        garbled[i] ^= static_cast<std::uint8_t>(0x5A + i * 7);
                    }
                    WriteAt(content, op.offset, garbled);
                    break;
                }
                case WriteFate::Torn:
                    // The first half arrives, rounded down: 2 bytes of 5.
                    WriteAt(content, op.offset, std::span(op.bytes).first(op.bytes.size() / 2));
                    break;
            }
        }
        // After a restart the program sees exactly what survived, with nothing pending.
        for (auto& [id, inode] : disk.inodes) inode.current = inode.durable;
        disk.names = disk.durableNames;
        disks.push_back(std::move(disk));

        // Counts up by one, first digit fastest: with radices 4 and 2, (3, 0) is followed by (0,
        // 1).
        for (std::size_t c = 0; c < choices.size(); ++c) {
            if (++digits[c] < choices[c].radix) break;
            digits[c] = 0;
        }
    }
    return disks;
}

// Puts a file in place as already durable, without using up a call. A path that exists gets a new
// inode.
void MemoryFileSystem::PutFile(const std::string& path, std::vector<std::uint8_t> bytes) {
    const int id = nextInode++;
    inodes[id].durable = bytes;
    inodes[id].current = std::move(bytes);
    names[path] = id;
    durableNames[path] = id;
}

std::optional<std::vector<std::uint8_t>> MemoryFileSystem::FileBytes(
    const std::string& path) const {
    const auto it = names.find(path);
    if (it == names.end()) return std::nullopt;
    return inodes.at(it->second).current;
}

std::string MemoryFileSystem::Describe() const {
    std::ostringstream out;
    for (const auto& [name, id] : names) {
        out << name << " (#" << id << ", " << inodes.at(id).current.size() << " bytes) ";
    }
    return out.str();
}

ReadStatus MemoryFileSystem::ReadFile(const std::string& path, std::size_t maxBytes,
                                      std::vector<std::uint8_t>& out) {
    // Cleared before anything can fail, so the caller never keeps old bytes after an error.
    out.clear();
    if (!Call()) return ReadStatus::Error;
    const auto it = names.find(path);
    if (it == names.end()) return ReadStatus::NotFound;
    const auto& content = inodes.at(it->second).current;
    if (content.size() > maxBytes) return ReadStatus::TooLarge;
    out = content;
    return ReadStatus::Ok;
}

std::optional<FileHandle> MemoryFileSystem::CreateForWrite(const std::string& path) {
    if (!Call()) return std::nullopt;
    if (names.contains(path)) return std::nullopt;  // never into a file it did not create
    const int id = nextInode++;
    inodes[id];
    // The new name is pending: flushing the file alone does not save it, its directory has to be
    // flushed too.
    Record({.to = path, .inode = id});
    const int handle = nextHandle++;
    openFiles[handle] = {id, 0};
    return FileHandle{handle};
}

std::optional<FileHandle> MemoryFileSystem::OpenForAppend(const std::string& path,
                                                          std::uint64_t& size) {
    if (!Call()) return std::nullopt;
    auto it = names.find(path);
    if (it == names.end()) {
        const int id = nextInode++;
        inodes[id];
        Record({.to = path, .inode = id});
        it = names.find(path);
    }
    const int handle = nextHandle++;
    size = inodes.at(it->second).current.size();
    openFiles[handle] = {it->second, static_cast<std::size_t>(size)};
    return FileHandle{handle};
}

bool MemoryFileSystem::Write(FileHandle file, std::span<const std::uint8_t> bytes) {
    if (!Call()) return false;
    OpenFile& open = openFiles.at(static_cast<int>(file));
    Inode& inode = inodes.at(open.inode);
    WriteAt(inode.current, open.position, bytes);
    // Copies the bytes, since the span belongs to the caller and the replay comes later.
    inode.pending.push_back({.offset = open.position, .bytes = {bytes.begin(), bytes.end()}});
    open.position += bytes.size();
    return true;
}

bool MemoryFileSystem::Truncate(FileHandle file, std::uint64_t size) {
    if (!Call()) return false;
    OpenFile& open = openFiles.at(static_cast<int>(file));
    Inode& inode = inodes.at(open.inode);
    const auto cut = static_cast<std::size_t>(size);
    if (inode.current.size() > cut) inode.current.resize(cut);
    inode.pending.push_back({.truncate = true, .offset = cut});
    // Appends follow the end.
    open.position = inode.current.size();
    return true;
}

bool MemoryFileSystem::Flush(FileHandle file) {
    if (!Call()) return false;
    Inode& inode = inodes.at(openFiles.at(static_cast<int>(file)).inode);
    // Makes the content durable but not the file's name.
    inode.durable = inode.current;
    inode.pending.clear();
    return true;
}

// Closing does not flush; pending writes stay on the inode and can still be lost.
bool MemoryFileSystem::Close(FileHandle file) {
    if (!Call()) return false;
    return openFiles.erase(static_cast<int>(file)) == 1;
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    if (!Call()) return false;
    const auto it = names.find(from);
    if (it == names.end()) return false;
    // The inode goes along so that a replay can tell whether `from` still names the same file.
    Record({.from = from, .to = to, .inode = it->second});
    return true;
}

bool MemoryFileSystem::Remove(const std::string& path) {
    if (!Call()) return false;
    const auto it = names.find(path);
    if (it == names.end()) return false;
    Record({.from = path, .inode = it->second});
    return true;
}

bool MemoryFileSystem::FlushDirectory(const std::string& path) {
    if (!Call()) return false;
    std::vector<NameOp> elsewhere;
    for (NameOp& op : pendingNames) {
        // A rename counts under the folder it moves into, a removal under the one it leaves.
        const std::string& any = op.to.empty() ? op.from : op.to;
        if (Parent(any) == path) {
            Apply(durableNames, op);
        } else {
            elsewhere.push_back(std::move(op));
        }
    }
    pendingNames = std::move(elsewhere);
    return true;
}

bool MemoryFileSystem::Exists(const std::string& path) {
    if (!Call()) return false;
    if (names.contains(path)) return true;
    // Folders are implied by the names under them.
    const std::string folder = path.ends_with('/') ? path : path + "/";
    // Names are sorted, so the first one not before "save/" shows whether the folder holds
    // anything. The slash keeps "save2" from counting as "save".
    const auto below = names.lower_bound(folder);
    return below != names.end() && below->first.starts_with(folder);
}

EntryKind MemoryFileSystem::KindOf(const std::string& path) {
    if (!Call()) return EntryKind::Missing;
    if (names.contains(path)) return EntryKind::PlainFile;
    const std::string folder = path.ends_with('/') ? path : path + "/";
    const auto below = names.lower_bound(folder);
    return below != names.end() && below->first.starts_with(folder) ? EntryKind::Other
                                                                    : EntryKind::Missing;
}

// Nothing to record, as folders follow from the names under them, but it still counts as a call
// that a power cut can hit.
bool MemoryFileSystem::MakeFolder(const std::string& /*path*/) {
    return Call();
}

}  // namespace pg::test
