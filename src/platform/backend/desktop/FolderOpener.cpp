#include "platform/backend/desktop/FolderOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/Log.h"

extern char** environ;

namespace pg {

namespace fs = std::filesystem;

FolderOpener::FolderOpener(std::string root, std::string program)
    : root_(std::move(root)), program_(std::move(program)) {}

// Whatever still runs when the game ends is left to the desktop; its
// waiting thread ends with the game.
FolderOpener::~FolderOpener() = default;

std::string FolderOpener::Resolve(const std::string& path) const {
    if (root_.empty() || path.empty()) return {};
    std::error_code ec;
    const fs::path root = fs::canonical(root_, ec);
    if (ec) return {};
    // Needs the path to exist, so a missing one is refused here, and links and ".." are gone
    // before the comparison.
    const fs::path resolved = fs::canonical(path, ec);
    if (ec || !fs::is_directory(resolved, ec)) return {};
    // Compared name by name, so "/save-other" is not taken for inside "/save".
    const auto [r, p] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    // All of the root's names must have matched: "/save/shots" uses up "/save" and passes, while
    // "/home" differs at its first name.
    if (r != root.end()) return {};
    return resolved.string();
}

bool FolderOpener::Open(const std::string& path) {
    const std::string folder = Resolve(path);
    if (folder.empty()) {
        DeviceLog().warn("file opener refused, not a folder inside {}: {}", EscapeForLog(root_),
                         EscapeForLog(path));
        return false;
    }
    return Launch(folder);
}

bool FolderOpener::Launch(const std::string& folder) {
    std::string program = program_;
    std::string argument = folder;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads nothing from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        DeviceLog().warn("file opener: could not start {}: {}", EscapeForLog(program_),
                         std::strerror(error));
        return false;
    }
    lastChild_ = pid;
    running_->fetch_add(1);
    // Collected as soon as it ends, not at some later share.
    std::thread([pid, running = running_] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        running->fetch_sub(1);
    }).detach();
    return true;
}

int FolderOpener::Running() const {
    return running_->load();
}

}  // namespace pg
