#pragma once
#include <string>

namespace pg {
// The per-user save folder (~/.local/share/plumeguard/ on Linux), created if
// missing; empty when the platform has none.
std::string SdlSaveFolder();
}  // namespace pg
