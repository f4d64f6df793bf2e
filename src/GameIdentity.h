#pragma once
// Who the game is to the platform it runs on. The back ends hold no name of
// their own: the entry points (main.cpp, main_web.cpp) and the simulator
// hand these to them.
namespace pg::game {

inline constexpr const char* kTitle = "Plumeguard";
// The per-user save folder's name, and the prefix of F12's pictures in it.
inline constexpr const char* kFolderName = "plumeguard";
// An SVG among the assets.
inline constexpr const char* kIcon = "sprites/icon.svg";
// The desktop's application id (its .desktop file and notifications).
inline constexpr const char* kAppId = "io.github.plumeguard.Plumeguard";

}  // namespace pg::game
