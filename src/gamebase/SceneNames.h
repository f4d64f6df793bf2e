#pragma once
// The one list of what game code finds in a scene at run time: the names of
// the objects it looks up and the tags it compares. Scene and template data
// carry these exact strings; code finds objects and tests tags only through
// these names.

namespace pg {

namespace SceneNames {
inline constexpr const char* Player_ingame = "Player_ingame";  // the ship's root
inline constexpr const char* ChickenHouse = "ChickenHouse";    // the formation of a turn
inline constexpr const char* GameManager = "GameManager";      // the level state
inline constexpr const char* LevelManager = "LevelManager";    // the turn sequencer
inline constexpr const char* Canvas_InGame = "Canvas_InGame";  // the in-level HUD
// Scenes the screens load by name.
inline constexpr const char* Map_Level = "Map_Level";  // the level map
inline constexpr const char* Main = "Main";            // the home screen
inline constexpr const char* Endless = "Endless";      // endless mode
// The child of a map button that shows it locked.
inline constexpr const char* Lock = "Lock";
// A level scene's own before-play panel, which a replay opens.
inline constexpr const char* BeforePlayPanel = "BeforePlayPanel";
}  // namespace SceneNames

namespace Tags {
inline constexpr const char* Player = "Player";  // the ship proper, which hazards hit
inline constexpr const char* enemy = "enemy";    // a chicken
inline constexpr const char* boss = "boss";
inline constexpr const char* Clover = "Clover";  // the lucky clover
inline constexpr const char* Finish = "Finish";  // the HUD's coin counter, where coins fly
}  // namespace Tags

}  // namespace pg
