#pragma once

namespace pg {
// Registers every game behaviour type with the data loader; idempotent.
void RegisterGameTypes();
}  // namespace pg
