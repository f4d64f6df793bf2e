#pragma once

namespace pg {
// Registers every game behaviour type with the data loader, and the reset of
// the game's statics that every engine built afterwards starts with (so call
// it before making the engine); idempotent.
void RegisterGameTypes();
}  // namespace pg
