#pragma once
// Small steps the panels of a level share: the effects stop, the counting
// labels, and leaving for another screen with the mode it runs in.
#include <string_view>

#include "levelplay/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace pg::ScreenFlow {

// Stops the effects player's own source (and with it the coin count).
void StopEffects();
// The whole number a label shows; 0 for a missing label or other words.
int LabelValue(const Text* label);
void ShowValue(Text* label, int value);
void Show(Text* label, bool on);

// A scene load has been asked for this frame and not yet made: a second
// request (a second press, the back key) must not start another.
bool LoadPending();
// Loads a scene at the end of the frame and sets the mode now.
void Leave(const char* scene, GameState state);
// Where a level's "back" goes by the mode it is played in: the map from an
// adventure level, the home screen from endless. False (nothing done) in any
// other mode.
bool LeaveLevel();
// Reloads the active scene by its build index.
void ReloadScene();
// An adventure level played again: its end panel gives way to the level's
// own before-play panel; a level without one starts afresh, as that
// panel's start would.
void ReplayLevel(GameObject* endPanel, GameObject* beforePlay);
// The level scene's own before-play panel (a top-level object, switched
// off until a replay opens it), or null in a level without one.
GameObject* LevelBeforePlay();
// The play of a level is over (left, or to be played again): a health
// booster bought for it and not used is gone with it, so the next play
// gets no free continue it did not buy.
void EndPlay();

}  // namespace pg::ScreenFlow
