#include "screens/PlayScenes.h"

#include "gamebase/FXSound.h"
#include "gamebase/Music.h"
#include "gamebase/SceneNames.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "player/Player.h"
#include "screens/Defeat.h"
#include "screens/PanelAds.h"
#include "screens/PauseInGame.h"
#include "screens/ScreenFlow.h"
#include "screens/Victory.h"

namespace pg {

void PlayScenes::Awake() {
    // A level starts unpaused however the last one was left (a load while
    // paused would otherwise keep the ship's touch handling frozen).
    CheckPaused() = 0;
    gameManager = GameManagerBehavior::InScene();
    if (!Player_Ingame) Player_Ingame = GameObject::Find(SceneNames::Player_ingame);
}

void PlayScenes::Start() {
    if (!btn_Pause) return;
    btn_Pause->AddListener([this] { PauseGame(); });
    if (auto* rect = btn_Pause->GetComponent<RectTransform>())
        rect->anchoredPosition = {rect->anchoredPosition.x, -150};
}

void PlayScenes::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) OnBackKey();
}

void PlayScenes::OnBackKey() {
    // A screen change is already on its way: a second press starts no other.
    if (ScreenFlow::LoadPending()) return;
    if (panel_Pause && panel_Pause->activeInHierarchy()) {
        if (auto* pause = panel_Pause->GetComponent<PauseInGame>()) pause->OnClick_Resume();
        return;
    }
    GameManagerBehavior* gm = gameManager.Get();
    if (!gm) return;
    if (gm->panel_Victory && gm->panel_Victory->activeInHierarchy()) {
        if (auto* victory = gm->panel_Victory->GetComponent<Victory>()) victory->OnClick_Back();
        return;
    }
    if (gm->panel_Defeat && gm->panel_Defeat->activeInHierarchy()) {
        if (auto* defeat = gm->panel_Defeat->GetComponent<Defeat>()) defeat->OnClick_Back();
        return;
    }
    // During play only: between the outcome and its panel, and under a panel
    // of another screen (the before-play panel of a replay), the key is not
    // the level's.
    if (!gm->gameOver) PauseGame();
}

void PlayScenes::PauseGame() {
    PanelAds::showBanner();
    CheckPaused() = 1;
    if (Music::THIS() && Music::THIS()->musicAudioSource) Music::THIS()->musicAudioSource->Stop();
    ScreenFlow::StopEffects();
    FXSound::PlayClick();
    Time::SetTimeScale(0);
    if (panel_Pause) panel_Pause->SetActive(true);
}

void PlayScenes::UpLevel() {
    GameObject* ship = Player_Ingame.Get();
    if (!ship) return;
    ship->transform.SetPosition({0, -3, 0});
    ship->SetActive(true);
}

void PlayScenes::ChangeStype() {
    Player* player = Player::instance().Get();
    if (!player) return;
    switch (player->numberStypeLast) {
        case 0:
            player->ChangeStypeGun(1);
            break;
        case 1:
            player->ChangeStypeGun(2);
            break;
        case 2:
            player->ChangeStypeGun(0);
            break;
        default:
            break;
    }
}

}  // namespace pg
