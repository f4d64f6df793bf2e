#pragma once

namespace pg {
// Registers every engine behaviour type with the data loader; the work is
// done once for the process, and a call from any thread returns when it is
// done.
void RegisterPlatformTypes();
}  // namespace pg
