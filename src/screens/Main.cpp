/*
 * Answers the home screen's buttons by asking for scene loads or showing the settings popup, and
 * records the matching mode in TrackingSceneController when one exists. The two start buttons
 * check ScreenFlow::LoadPending before anything else, so a tap during a waiting load has no
 * effect. Opening and closing the settings are a pair: each moves the animation, the popup's back
 * key and the mode together.
 */
#include "screens/Main.h"

#include "economy/Analytics.h"
#include "gamebase/FXSound.h"
#include "gamebase/SceneNames.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "screens/PanelAds.h"
#include "screens/ScreenFlow.h"

namespace pg {

namespace {

void SetState(GameState state) {
    if (TrackingSceneController::THIS()) TrackingSceneController::THIS()->gameState = state;
}

// Only once the analytics service reports that it is set up.
void LogStartGame(const char* type) {
    Analytics* analytics = Analytics::Instance().Get();
    if (analytics && analytics->serviceInitialized)
        analytics->LogAnalytics("StartGame", {{"Type", type}});
}

void Show(GameObject* g) {
    if (g) g->SetActive(true);
}

}  // namespace

void Main::OnClick_Start() {
    // A second tap before the load is made would log a second start.
    if (ScreenFlow::LoadPending()) return;
    FXSound::PlayClick();
    SceneManager::LoadScene(SceneNames::Map_Level);
    // The load is made at the end of the frame, so the mode changes while this screen is still up.
    SetState(GameState::BeforeStart);
    LogStartGame("Level");
}

void Main::OnClick_StartEndless() {
    if (ScreenFlow::LoadPending()) return;
    // Asked once and up front, since the advert, the mode and the logged event all depend on it.
    const bool built = Engine::Current().scenes.BuildIndexOf(SceneNames::Endless) >= 0;
    if (built) PanelAds::ShowAd();
    FXSound::PlayClick();
    SceneManager::LoadScene(SceneNames::Endless);  // logs the refusal when not built
    if (!built) return;
    SetState(GameState::EndlessScene);
    LogStartGame("Endless");
}

void Main::OnClick_Setting() {
    if (homeAnimation) homeAnimation->Show();
    FXSound::PlayClick();
    Show(panel_Setting1.Get());
    Show(panel_Setting2.Get());
    if (settingBackKey) settingBackKey->SetEnabled(true);
    SetState(GameState::SettingPopup);
}

void Main::OnClick_CloseSetting() {
    FXSound::PlayClick();
    if (homeAnimation) homeAnimation->Hide();
    if (settingBackKey) settingBackKey->SetEnabled(false);
    SetState(GameState::HomeScene);
}

// Quits at once, without the dialog that Exit shows.
void Main::OnClick_Exit() {
    FXSound::PlayClick();
    Application::Quit();
}

void Main::OnClick_LeaderBoard() {
    FXSound::PlayClick();
}

void Main::OnClick_FreeCoins() {
    FXSound::PlayClick();
}

}  // namespace pg
