#pragma once
// Finds asset files below a list of roots. A game binary's roots are found
// from where it lies: beside it (generated/ for the clips made at build time,
// then assets/) or, once installed, its data folder (../share/plumeguard).
#include <optional>
#include <string>
#include <vector>

namespace pg {

namespace Assets {
// Sets the roots explicitly (tests, tools); the first existing file wins.
// The roots are the process's: set them before any thread starts an engine
// (a program as it starts, a test between its games); while engines run
// they are only read, by every thread.
void SetRoots(std::vector<std::string> roots);
const std::vector<std::string>& Roots();
// The full path of a file below an asset root, e.g. "sprites/ship.svg".
std::optional<std::string> Find(const std::string& relative);
// Reads a whole asset file; false when it is missing or unreadable.
bool Read(const std::string& relative, std::string& out);
// The roots for the running executable (argv[0] when the system cannot say
// where it is), those that exist.
std::vector<std::string> DefaultRoots(const std::string& executablePath);
}  // namespace Assets

}  // namespace pg
