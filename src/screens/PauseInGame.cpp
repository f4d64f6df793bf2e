/*
 * Undoes what PlayScenes::PauseGame set up. Resume does so in place: banner, pause flag, time
 * scale, sounds and panel. Going home resets the flag and the time scale, then leaves through
 * ScreenFlow::LeaveLevel.
 */
#include "screens/PauseInGame.h"

#include "gamebase/FXSound.h"
#include "gamebase/Music.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "screens/PanelAds.h"
#include "screens/PlayScenes.h"
#include "screens/ScreenFlow.h"

namespace pg {

void PauseInGame::Start() {
    ScreenFlow::StopEffects();
    if (btn_Resume) btn_Resume->AddListener([this] { OnClick_Resume(); });
    if (btn_Home) btn_Home->AddListener([this] { OnClick_Home(); });
    if (btn_Quit) btn_Quit->AddListener([this] { OnClick_Quit(); });
}

void PauseInGame::OnClick_Resume() {
    PanelAds::removeBanner();
    PlayScenes::CheckPaused() = 0;
    FXSound::PlayClick();
    Time::SetTimeScale(1);
    // Each source starts its current clip again from the beginning.
    if (Music::THIS() && Music::THIS()->musicAudioSource) Music::THIS()->musicAudioSource->Play();
    if (FXSound::THIS() && FXSound::THIS()->fxSound) FXSound::THIS()->fxSound->Play();
    if (panel_Pause) panel_Pause->SetActive(false);
}

void PauseInGame::OnClick_Home() {
    // Checked first, so a second press touches neither the time scale nor the flag while a load is
    // waiting.
    if (ScreenFlow::LoadPending()) return;
    Time::SetTimeScale(1);
    PlayScenes::CheckPaused() = 0;
    FXSound::PlayClick();
    if (ScreenFlow::LeaveLevel()) ScreenFlow::StopEffects();
}

void PauseInGame::OnClick_Quit() {
    FXSound::PlayClick();
    const std::string url = PanelAds::moreAppsURL();
    // The address is empty when there is no DataManager, and then nothing is opened.
    if (!url.empty()) Application::OpenURL(url);
}

}  // namespace pg
