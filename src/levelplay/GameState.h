#pragma once
// Which screen or mode the player is in; carried across scene loads by the
// TrackingSceneController. The values are saved nowhere but are compared
// as numbers by the screens, so they are fixed.
#include <cstdint>

namespace pg {

enum class GameState : int32_t {
    HomeScene = 0,
    AdventureScene = 1,
    EndlessScene = 2,
    BeforeStart = 3,
    SettingPopup = 4,
};

// The mode as the tools and the web page's test hook spell it.
constexpr const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::HomeScene:
            return "home";
        case GameState::AdventureScene:
            return "adventure";
        case GameState::EndlessScene:
            return "endless";
        case GameState::BeforeStart:
            return "before-start";
        case GameState::SettingPopup:
            return "setting-popup";
    }
    return "unknown";
}

}  // namespace pg
