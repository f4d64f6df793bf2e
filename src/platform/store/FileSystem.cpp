/*
 * Wraps the POSIX file calls and builds on them a replacement of whole files in which the target
 * name holds either the old content or the new. RealFileSystem logs most failures and tells an
 * optional mirror what was stored, moved or removed, using a map from open descriptors to their
 * paths. WriteWholeFile works through the FileSystem it is given, in a fixed order: write a
 * temporary file, flush it, close it, rename it over the target, flush the folder. Reads are
 * capped by the caller's limit and refuse anything but a plain file.
 */
#include "platform/store/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/core/Log.h"

namespace pg {
namespace {

// Returns false so that callers can fail in one statement. `errno` is saved first and put back at
// the end, as logging may change it.
bool Failed(std::string_view what, const std::string& path) {
    const int err = errno;
    DeviceLog().warn("file system: {} {} failed: {}", what, EscapeForLog(path), std::strerror(err));
    errno = err;
    return false;
}

int Fd(FileHandle file) {
    return static_cast<int>(file);
}

}  // namespace

// `out` holds the content only when the result is Ok; on an error or an oversized file it is
// emptied.
ReadStatus ReadToEnd(int fd, std::size_t maxBytes, std::vector<std::uint8_t>& out) {
    out.clear();
    // Read in chunks rather than trusting the size from stat, so a file that
    // grows meanwhile still cannot push the buffer past maxBytes.
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.clear();
            return ReadStatus::Error;
        }
        if (n == 0) return ReadStatus::Ok;
        // Tested before the insert, so the buffer never exceeds the limit. With maxBytes 20000, a
        // chunk of 16384 and one of 3616 land exactly on it and pass; one byte more gives
        // TooLarge.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            out.clear();
            return ReadStatus::TooLarge;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
}

RealFileSystem& RealFileSystem::Instance() {
    static RealFileSystem instance;
    return instance;
}

// The mirror is not owned, so it must outlive its use here or be replaced by null. Files already
// open lose their entries and are not reported to the new mirror.
void RealFileSystem::SetMirror(FileMirror* mirror) {
    mirror_ = mirror;
    written_.clear();
}

// Appended files count as stored after each Write or Truncate, created ones only after Flush. A
// call whose `append` does not match how the file was opened is ignored, which is why Write can
// pass true for both kinds.
void RealFileSystem::Report(FileHandle file, bool append) {
    if (!mirror_) return;
    if (auto it = written_.find(Fd(file)); it != written_.end() && it->second.append == append)
        mirror_->Stored(it->second.path);
}

ReadStatus RealFileSystem::ReadFile(const std::string& path, std::size_t maxBytes,
                                    std::vector<std::uint8_t>& out) {
    out.clear();
    // Opened without blocking and without following a link, then checked: a
    // pipe or a device under the name would otherwise hold the game forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::NotFound;
        // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link.
        if (errno == ELOOP) return ReadStatus::NotRegular;
        Failed("open", path);
        return ReadStatus::Error;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the one that is read.
    if (::fstat(fd, &st) != 0) {
        Failed("stat", path);
        ::close(fd);
        return ReadStatus::Error;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadStatus::NotRegular;
    }
    const ReadStatus status = ReadToEnd(fd, maxBytes, out);
    // Logged before the close, which could change `errno`.
    if (status == ReadStatus::Error) Failed("read", path);
    ::close(fd);
    return status;
}

std::optional<FileHandle> RealFileSystem::CreateForWrite(const std::string& path) {
    // O_EXCL makes the call fail when the name exists, so no file already there is truncated or
    // written into.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Failed("create", path);
        return std::nullopt;
    }
    if (mirror_) written_[fd] = {path, false};
    return FileHandle{fd};
}

std::optional<FileHandle> RealFileSystem::OpenForAppend(const std::string& path,
                                                        std::uint64_t& size) {
    // Without blocking, so a pipe planted under the name cannot hold the
    // open; then checked to be a plain file before anything is written.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        Failed("open for append", path);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Failed("stat", path);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        DeviceLog().warn("file system: {} is not a plain file; nothing is appended to it",
                         EscapeForLog(path));
        ::close(fd);
        return std::nullopt;
    }
    // The length before anything is appended, 0 for a file just created.
    size = static_cast<std::uint64_t>(st.st_size);
    if (mirror_) written_[fd] = {path, true};
    return FileHandle{fd};
}

bool RealFileSystem::Write(FileHandle file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(Fd(file), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return Failed("write", "fd " + std::to_string(Fd(file)));
        }
        // A write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the
        // other 6.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    // An append is whole once written: the log files are never flushed.
    Report(file, true);
    return true;
}

bool RealFileSystem::Truncate(FileHandle file, std::uint64_t size) {
    if (::ftruncate(Fd(file), static_cast<off_t>(size)) != 0)
        return Failed("truncate", "fd " + std::to_string(Fd(file)));
    Report(file, true);
    return true;
}

bool RealFileSystem::Flush(FileHandle file) {
    if (::fsync(Fd(file)) != 0) return Failed("fsync", "fd " + std::to_string(Fd(file)));
    Report(file, false);
    return true;
}

// The map entry goes before the descriptor is closed, because the system can then give the same
// number to another file.
bool RealFileSystem::Close(FileHandle file) {
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    if (mirror_) written_.erase(Fd(file));
    if (::close(Fd(file)) != 0) return Failed("close", "fd " + std::to_string(Fd(file)));
    return true;
}

bool RealFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Failed("rename", from + " -> " + to);
    if (mirror_) mirror_->Moved(from, to);
    return true;
}

bool RealFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return Failed("remove", path);
    if (mirror_) mirror_->Removed(path);
    return true;
}

bool RealFileSystem::FlushDirectory(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failed("open folder", path);
    // The result is settled and any failure logged before the close, so `errno` still belongs to
    // fsync.
    const bool ok = ::fsync(fd) == 0 || Failed("fsync folder", path);
    ::close(fd);
    return ok;
}

// Looks at the name itself, so a link to nothing counts as existing. An error other than absence
// also gives false.
bool RealFileSystem::Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

EntryKind RealFileSystem::KindOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return EntryKind::Missing;
    if (S_ISREG(st.st_mode)) return EntryKind::PlainFile;
    if (S_ISLNK(st.st_mode)) return EntryKind::Link;
    return EntryKind::Other;
}

bool RealFileSystem::MakeFolder(const std::string& path) {
    // Makes each parent in turn: `/a/b` gives `/a`, then `/a/b`. The search starts at 1 so that
    // the leading slash does not yield an empty part.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return Failed("make folder", part);
        if (end == std::string::npos) break;
    }
    struct stat st {};
    // EEXIST above is also what a plain file under the name gives, so the end result is checked
    // here. stat follows links, so a link to a folder is accepted.
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        // stat may have succeeded on something that is not a folder, leaving `errno` with an
        // unrelated value for the log.
        errno = ENOTDIR;
        return Failed("make folder", path);
    }
    return true;
}

namespace {

// Names nothing else uses beside `path` for a write that must not remove
// anything: PATH.tmp, then PATH.1.tmp, PATH.2.tmp ...
constexpr int kTempNames = 100;

std::string TempName(const std::string& path, int n) {
    return n == 0 ? path + ".tmp" : path + "." + std::to_string(n) + ".tmp";
}

// Keeps the slash, so a file in the root gives `/` and not an empty path; a bare name gives the
// current folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

}  // namespace

// An empty result means the path may be written; otherwise it is the message to show.
std::string RefusedOutputPath(const std::string& path) {
    switch (RealFileSystem::Instance().KindOf(path)) {
        case EntryKind::Missing:
        case EntryKind::PlainFile:
            return {};
        case EntryKind::Link:
            return path + " is a link; it is left as it is";
        case EntryKind::Other:
            break;
    }
    return path + " is not a plain file (a folder, a device or a pipe); it is left as it is";
}

bool WriteWholeFile(FileSystem& fs, const std::string& path, std::span<const std::uint8_t> bytes,
                    Replace replace) {
    std::string temp = TempName(path, 0);
    std::optional<FileHandle> file;
    if (replace == Replace::OnlyPlainFile) {
        if (const EntryKind kind = fs.KindOf(path);
            kind != EntryKind::Missing && kind != EntryKind::PlainFile) {
            DeviceLog().warn("file system: {} is not a plain file; nothing is written in its place",
                             EscapeForLog(path));
            return false;
        }
        // The file is made under a name nothing has; what has the others is
        // not ours to remove.
        for (int n = 0; n < kTempNames && !file; ++n) {
            temp = TempName(path, n);
            // If another process takes the name between the check and the creation, `file` stays
            // empty and the loop goes on to the next number.
            if (fs.KindOf(temp) == EntryKind::Missing) file = fs.CreateForWrite(temp);
        }
    } else {
        const EntryKind leftover = fs.KindOf(temp);
        if (leftover == EntryKind::Other) {
            DeviceLog().warn(
                "file system: {} is in the way and not a plain file; {} is not written",
                EscapeForLog(temp), EscapeForLog(path));
            return false;
        }
        // A write cut short earlier can leave this file behind, and CreateForWrite would fail on
        // it. For a link, only the link itself is removed.
        if (leftover != EntryKind::Missing && !fs.Remove(temp)) return false;
        file = fs.CreateForWrite(temp);
    }
    if (!file) return false;
    // Flushed before the rename; otherwise a power cut could leave the final name on content that
    // never reached the disk.
    bool ok = fs.Write(*file, bytes) && fs.Flush(*file);
    // Close stands on the left so that it runs even after a failed write; the other way round the
    // descriptor would leak.
    ok = fs.Close(*file) && ok;
    if (ok && replace == Replace::OnlyPlainFile) {
        // Looked at again just before: something put there meanwhile stays.
        if (const EntryKind kind = fs.KindOf(path);
            kind != EntryKind::Missing && kind != EntryKind::PlainFile) {
            DeviceLog().warn("file system: {} is not a plain file; nothing is written in its place",
                             EscapeForLog(path));
            ok = false;
        }
    }
    ok = ok && fs.Rename(temp, path);
    if (!ok) {
        // The target is untouched at this point, so only the temporary file needs clearing away.
        if (fs.KindOf(temp) == EntryKind::PlainFile) fs.Remove(temp);
        return false;
    }
    // The rename itself lasts through a power cut only once the folder is flushed. False from here
    // means the new content is already under the name, but that flush failed.
    return fs.FlushDirectory(FolderOf(path));
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, Replace replace) {
    return WriteWholeFile(RealFileSystem::Instance(), path, bytes, replace);
}

}  // namespace pg
