/*
 * Backs the store tests with a scratch folder on the real disk, a wrapper that makes one chosen
 * file system call fail, and guards for the device log. The wrapper's overrides ask Fails() first
 * and normally forward to the inner file system only when it says no; the test arms it through
 * FailCall() and it disarms itself once it has fired. The log guards change state shared by the
 * whole process, so each one undoes its change in its destructor.
 */
#include "StoreTestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/Log.h"

namespace pg::test {

TempFolder::TempFolder() {
    std::string pattern = testing::TempDir() + "pg_store_XXXXXX";
    // mkdtemp replaces the X's inside the string's own buffer, so afterwards `pattern` holds the
    // name of the folder it made.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, which inside a
    // destructor would end the test process.
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators take raw bytes, where istream_iterator would skip whitespace.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Arming again replaces the earlier target and count, and clears Failed().
void FaultyFileSystem::FailCall(FsCall call, int nth) {
    failing = true;
    failed = false;
    target = call;
    remaining = nth;
}

bool FaultyFileSystem::Fails(FsCall call) {
    // The order matters: only calls of the target kind, while armed, reach the decrement. With nth
    // = 2 the first such call takes 2 to 1 and passes, the second takes 1 to 0 and fails, and
    // later ones pass.
    if (!failing || call != target || --remaining != 0) return false;
    failing = false;
    failed = true;
    return true;
}

ReadStatus FaultyFileSystem::ReadFile(const std::string& path, std::size_t maxBytes,
                                      std::vector<std::uint8_t>& out) {
    if (Fails(FsCall::Read)) return ReadStatus::Error;
    return inner.ReadFile(path, maxBytes, out);
}

std::optional<FileHandle> FaultyFileSystem::CreateForWrite(const std::string& path) {
    if (Fails(FsCall::Create)) return std::nullopt;
    return inner.CreateForWrite(path);
}

std::optional<FileHandle> FaultyFileSystem::OpenForAppend(const std::string& path,
                                                          std::uint64_t& size) {
    if (Fails(FsCall::Append)) return std::nullopt;
    return inner.OpenForAppend(path, size);
}

bool FaultyFileSystem::Write(FileHandle file, std::span<const std::uint8_t> bytes) {
    return !Fails(FsCall::Write) && inner.Write(file, bytes);
}

bool FaultyFileSystem::Truncate(FileHandle file, std::uint64_t size) {
    return !Fails(FsCall::Truncate) && inner.Truncate(file, size);
}

bool FaultyFileSystem::Flush(FileHandle file) {
    return !Fails(FsCall::Flush) && inner.Flush(file);
}

bool FaultyFileSystem::Close(FileHandle file) {
    // A failing close still releases the handle, as on Linux.
    const bool fails = Fails(FsCall::Close);
    // The inner close comes first so that short-circuiting cannot skip it.
    return inner.Close(file) && !fails;
}

bool FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
    return !Fails(FsCall::Rename) && inner.Rename(from, to);
}

bool FaultyFileSystem::Remove(const std::string& path) {
    return !Fails(FsCall::Remove) && inner.Remove(path);
}

bool FaultyFileSystem::FlushDirectory(const std::string& path) {
    return !Fails(FsCall::FlushDirectory) && inner.FlushDirectory(path);
}

bool FaultyFileSystem::Exists(const std::string& path) {
    return !Fails(FsCall::Exists) && inner.Exists(path);
}

EntryKind FaultyFileSystem::KindOf(const std::string& path) {
    // Shares the Exists count, so a KindOf call also uses up one of the n.
    return Fails(FsCall::Exists) ? EntryKind::Missing : inner.KindOf(path);
}

bool FaultyFileSystem::MakeFolder(const std::string& path) {
    // No FsCall value stands for this call, so it can't be made to fail and never moves the count.
    return inner.MakeFolder(path);
}

int CountLogLines(std::initializer_list<std::string_view> parts) {
    return static_cast<int>(
        std::count_if(CapturedLog().begin(), CapturedLog().end(), [&](const std::string& line) {
            // The parts may appear in any order or overlap; an empty list matches every line.
            return std::all_of(parts.begin(), parts.end(), [&](std::string_view part) {
                return line.find(part) != std::string::npos;
            });
        }));
}

LogCapture::LogCapture() {
    // Drops lines left from before, so counts start at zero.
    ClearCapturedLog();
    CaptureLog(true);
}

LogCapture::~LogCapture() {
    CaptureLog(false);
    ClearCapturedLog();
}

std::string LogCapture::All() const {
    std::string all;
    for (const std::string& line : CapturedLog()) all += line + "\n";
    return all;
}

QuietLog::QuietLog() : saved(DeviceLog().level()) {
    DeviceLog().set_level(spdlog::level::off);
}

QuietLog::~QuietLog() {
    DeviceLog().set_level(saved);
}

}  // namespace pg::test
