#pragma once
// The formation object "ChickenHouse" and its sway. Its animator's "move"
// parameter may be a bool (the sway runs while it is on) or a trigger (it
// only starts the sway); callers say what they mean and this picks the call
// the controller understands, so one scene's choice never silences another's.
#include "platform/core/GameObject.h"

namespace pg::Formation {

// The active "ChickenHouse", or null.
GameObject* House();
// Starts (on) or stops (off) the sway of the formation's animator.
void SetMove(GameObject* house, bool on);

}  // namespace pg::Formation
