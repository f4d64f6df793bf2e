#pragma once

namespace pg {
// Registers every game behaviour type with the data loader, and the making of
// the game's state that every engine built afterwards owns (so call it before
// making the engine); the work is done once for the process, and a call
// from any thread returns when it is done.
void RegisterGameTypes();
}  // namespace pg
