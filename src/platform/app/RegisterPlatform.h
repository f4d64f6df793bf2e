#pragma once

namespace pg {
// Registers every engine behaviour type with the data loader; idempotent.
void RegisterPlatformTypes();
}  // namespace pg
