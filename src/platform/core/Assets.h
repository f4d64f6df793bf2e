#pragma once
// Finds asset files: next to the executable (assets/), under its
// ../share/plumeguard/assets, then in the source tree the build came from.
// Clips made at build time live in a "generated" root searched first.
#include <optional>
#include <string>
#include <vector>

namespace pg {

namespace Assets {
// Sets the roots explicitly (tests, tools); the first existing file wins.
void SetRoots(std::vector<std::string> roots);
const std::vector<std::string>& Roots();
// The full path of a file below an asset root, e.g. "sprites/ship.svg".
std::optional<std::string> Find(const std::string& relative);
// Reads a whole asset file; false when it is missing or unreadable.
bool Read(const std::string& relative, std::string& out);
// The roots for an executable at argv0's path.
std::vector<std::string> DefaultRoots(const std::string& executablePath);
}  // namespace Assets

}  // namespace pg
