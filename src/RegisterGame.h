#pragma once

namespace pg {
// Registers every game behaviour type with the data loader, and the making of
// the game's state that every engine built afterwards owns (so call it before
// making the engine); idempotent.
void RegisterGameTypes();
}  // namespace pg
