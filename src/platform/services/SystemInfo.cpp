#include "platform/services/SystemInfo.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/core/Log.h"
#include "platform/store/FileSystem.h"
#include "platform/store/Prefs.h"

namespace pg {
namespace {

bool IsIdentifier(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewIdentifier() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += kHex[device() % 16];
    return id;
}

// The kept identifier, or a new one written beside it (empty folder: none).
// Read and written like the saved store's files: nothing but a plain file is
// read, and a write never goes through a link planted under the name.
std::string KeptIdentifier(const std::string& folder) {
    if (folder.empty()) return NewIdentifier();
    const std::string file = (std::filesystem::path(folder) / SystemInfo::kFileName).string();
    FileSystem& fs = RealFileSystem::Instance();
    std::vector<std::uint8_t> bytes;
    const ReadStatus read = fs.ReadFile(file, 64, bytes);
    std::string id(bytes.begin(), bytes.end());
    if (!id.empty() && id.back() == '\n') id.pop_back();
    if (read == ReadStatus::Ok && IsIdentifier(id)) return id;
    if (read != ReadStatus::NotFound)
        DeviceLog().warn("device: {} is not an identifier; a new one replaces it",
                         EscapeForLog(file));
    id = NewIdentifier();
    const std::string line = id + "\n";
    if (!WriteWholeFile(fs, file, BytesOf(line)))
        DeviceLog().warn("device: could not keep the identifier in {}", EscapeForLog(file));
    return id;
}

}  // namespace

const std::string& SystemInfo::DeviceUniqueIdentifier() {
    Engine& engine = Engine::Current();
    SystemInfo& info = engine.Get<SystemInfo>();
    if (info.id_.empty()) {
        const Prefs& prefs = engine.Get<Prefs>();
        info.id_ = KeptIdentifier(prefs.IsOpen() ? prefs.Folder() : std::string());
    }
    return info.id_;
}

}  // namespace pg
