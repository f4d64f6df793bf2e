#include "platform/core/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace pg::Assets {
namespace fs = std::filesystem;
namespace {
std::vector<std::string>& RootList() {
    static std::vector<std::string> roots;
    return roots;
}
}  // namespace

void SetRoots(std::vector<std::string> roots) {
    RootList() = std::move(roots);
}
const std::vector<std::string>& Roots() {
    return RootList();
}

std::optional<std::string> Find(const std::string& relative) {
    // Asset names come from data files: keep them inside the roots.
    const fs::path rel(relative);
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    for (const auto& root : RootList()) {
        fs::path p = fs::path(root) / rel;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

bool Read(const std::string& relative, std::string& out) {
    auto path = Find(relative);
    if (!path) return false;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::vector<std::string> DefaultRoots(const std::string& executablePath) {
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
    fs::path dir = exe.parent_path();
    std::vector<std::string> roots;
    for (const fs::path& p :
         {dir / "generated", dir / "assets", dir / ".." / "share" / "plumeguard" / "assets"})
        if (fs::is_directory(p, ec)) roots.push_back(p.lexically_normal().string());
#ifdef PG_SOURCE_ASSETS
    roots.push_back(PG_SOURCE_ASSETS);
#endif
    return roots;
}

}  // namespace pg::Assets
