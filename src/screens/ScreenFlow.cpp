/*
 * Collects the steps by which a level's panels end a play and change screens. LeaveLevel,
 * ReloadScene and ReplayLevel finish with EndPlay when they act, while Leave by itself resets the
 * speed, asks for the load and sets the mode. Nothing is stored here: the pending load belongs to
 * the engine, the mode to TrackingSceneController and the booster flag to LevelManager.
 */
#include "screens/ScreenFlow.h"

#include <charconv>

#include "gamebase/FXSound.h"
#include "gamebase/HudText.h"
#include "gamebase/SceneNames.h"
#include "levelplay/LevelManager.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace pg::ScreenFlow {

void StopEffects() {
    FXSound* fx = FXSound::THIS().Get();
    if (fx && fx->fxSound) fx->fxSound->Stop();
}

int LabelValue(const Text* label) {
    if (!label) return 0;
    const std::string& s = label->text;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole text: "12" gives 12, while "12 coins", " 12", "+12", an empty
    // text and a value too large for int give 0.
    return ec == std::errc() && end == s.data() + s.size() ? value : 0;
}

void ShowValue(Text* label, int value) {
    Hud::SetNumber(label, value);
}

void Show(Text* label, bool on) {
    Hud::Show(label, on);
}

bool LoadPending() {
    return Engine::Current().scenes.HasPendingLoad();
}

void Leave(const char* scene, GameState state) {
    // The next screen starts at full speed, whatever the level's pace was.
    Time::SetTimeScale(1);
    SceneManager::LoadScene(scene);
    if (TrackingSceneController::THIS()) TrackingSceneController::THIS()->gameState = state;
}

bool LeaveLevel() {
    switch (TrackingSceneController::Current()) {
        case GameState::AdventureScene:
            Leave(SceneNames::Map_Level, GameState::BeforeStart);
            break;
        case GameState::EndlessScene:
            Leave(SceneNames::Main, GameState::HomeScene);
            break;
        default:
            // Returns before EndPlay, so in another mode an unused booster is kept too.
            return false;
    }
    EndPlay();
    return true;
}

void ReloadScene() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    EndPlay();
}

void ReplayLevel(GameObject* endPanel, GameObject* beforePlay) {
    if (!beforePlay) {
        ReloadScene();
        return;
    }
    if (endPanel) endPanel->SetActive(false);
    beforePlay->SetActive(true);
    EndPlay();
}

// The first match in the engine's object list wins. A panel nested under another object is passed
// over, as are destroyed objects and templates.
GameObject* LevelBeforePlay() {
    // Switched off, so not found by name the usual way.
    for (const auto& o : Engine::Current().Objects())
        if (!o->Parent() && !o->IsDestroyed() && !o->IsTemplate() &&
            o->name == SceneNames::BeforePlayPanel)
            return o.get();
    return nullptr;
}

void EndPlay() {
    LevelManager::CheckBuyHeath() = 0;
}

}  // namespace pg::ScreenFlow
