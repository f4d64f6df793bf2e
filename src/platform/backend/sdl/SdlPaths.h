#pragma once
#include <string>

namespace pg {
// The per-user save folder of the game named `folderName`
// (~/.local/share/NAME/ on Linux), created if missing; empty when the
// platform has none.
std::string SdlSaveFolder(const std::string& folderName);
}  // namespace pg
