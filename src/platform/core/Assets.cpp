#include "platform/core/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

// The data folder of an install, from the binary's folder (set by the build).
#ifndef PG_INSTALLED_ASSETS
#define PG_INSTALLED_ASSETS "../share/plumeguard"
#endif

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
    // Started through PATH, argv[0] is a bare name: the system knows better.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::weakly_canonical(fs::path(executablePath), ec);
    const fs::path dir = exe.parent_path();
    std::vector<std::string> roots;
    // The build tree keeps rendered clips in generated/ and links assets/ to
    // the sources; an install puts everything under one data folder.
    for (const fs::path& p : {dir / "generated", dir / "assets", dir / PG_INSTALLED_ASSETS})
        if (fs::is_directory(p, ec)) roots.push_back(p.lexically_normal().string());
    return roots;
}

}  // namespace pg::Assets
