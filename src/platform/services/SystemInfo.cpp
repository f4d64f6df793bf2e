#include "platform/services/SystemInfo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Log.h"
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
std::string KeptIdentifier(const std::string& folder) {
    if (folder.empty()) return NewIdentifier();
    const std::filesystem::path file = std::filesystem::path(folder) / SystemInfo::kFileName;
    std::string id;
    if (std::ifstream in(file); in && std::getline(in, id) && IsIdentifier(id)) return id;
    if (std::filesystem::exists(file))
        DeviceLog().warn("device: {} is not an identifier; a new one replaces it",
                         EscapeForLog(file.string()));
    id = NewIdentifier();
    // Written whole under another name first, so a crash leaves the old
    // file or the new one, never half of one.
    const std::filesystem::path temp = file.string() + ".tmp";
    std::error_code error;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << "\n";
        out.close();
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) std::filesystem::rename(temp, file, error);
    if (error)
        DeviceLog().warn("device: could not keep the identifier in {}: {}",
                         EscapeForLog(file.string()), EscapeForLog(error.message()));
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
