/*
 * Runs a lost play's result panel from its opening to the way out. OnEnable prepares the labels
 * and the continue button, then Update counts score, time and total up one stage at a time, with
 * the label texts themselves holding the progress. From there Replay and Back leave the play,
 * while a continue, by booster or advert, goes through CanContinue and Continue. Continue resets
 * the labels and TextTime, so a second defeat counts from zero again.
 */
#include "screens/Defeat.h"

#include "gamebase/FXSound.h"
#include "gamebase/HudText.h"
#include "gamebase/Music.h"
#include "gamebase/SaveKeys.h"
#include "levelplay/LevelManager.h"
#include "levelplay/LevelResult.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "screens/PanelAds.h"
#include "screens/PlayScenes.h"
#include "screens/ScreenCarry.h"
#include "screens/ScreenFlow.h"
#include "screens/Victory.h"

namespace pg {

int32_t& Defeat::isTakeHeath() {
    return Engine::Current().Get<ScreenCarry>().isTakeHeath;
}

using ScreenFlow::LabelValue;
using ScreenFlow::ShowValue;

void Defeat::Awake() {
    gameManager = GameManagerBehavior::InScene();
    // The HUD is shared by every level, so its data cannot name the
    // level's own before-play panel.
    if (!panel_BeforePlay) panel_BeforePlay = ScreenFlow::LevelBeforePlay();
    if (!Player_Ingame) {
        // The ship is off by the time this panel first opens, so it is not
        // found by name now; the canvas the panel belongs to found it at
        // the level's start.
        const GameObject* root = gameObject();
        while (root->Parent()) root = root->Parent();
        // Without a PlayScenes on the root the field stays empty, and Continue then resumes
        // without placing a ship.
        if (auto* hud = root->GetComponent<PlayScenes>()) Player_Ingame = hud->Player_Ingame.Get();
    }
}

void Defeat::Start() {
    if (btn_Replay) btn_Replay->AddListener([this] { OnClick_Replay(); });
    if (btn_Back) btn_Back->AddListener([this] { OnClick_Back(); });
    if (btn_TakeHeath) btn_TakeHeath->AddListener([this] { OnClick_TakeHeath(); });
}

void Defeat::OnEnable() {
    randomuniads = Random::Range(1, 2);
    // Continue raises the count, so the button is gone when the panel opens after a second defeat.
    if (btn_TakeHeath) btn_TakeHeath->gameObject()->SetActive(countTakeHeath < 1);
    ScreenFlow::Show(text_Score.Get(), true);
    effectsStopped = false;
    const GameState state = TrackingSceneController::Current();
    if (state == GameState::AdventureScene || state == GameState::EndlessScene)
        Hud::SetText(text_HighScore.Get(), "0");
    // The level state saved an endless run's result with its gold; a panel
    // opened without a Defeat call records it itself.
    GameManagerBehavior* gm = gameManager.Get();
    // The state test comes before TakeLossRecorded, so that is asked only in an endless run; a
    // score of 0 records nothing.
    if (gm && state == GameState::EndlessScene && !gm->TakeLossRecorded() && gm->Score() != 0) {
        LevelResult::RecordEndlessResult(gm->Score());
        Saved::Save();
    }
    if (FXSound* fx = FXSound::THIS().Get()) fx->Sound_Timecount();
}

void Defeat::OnDisable() {
    // A reward that arrives after the panel has gone continues nothing.
    isTakeHeath() = 0;
}

// Each frame takes one branch, judged from the numbers now on the labels: score, then time, then
// total, then the best score. The last two stand in reverse order in the code: the final else
// counts the total up until the branch above it finds that the total has reached the score.
void Defeat::Update() {
    if (TakeHeathBtn) TakeHeathBtn->interactable = true;
    GameManagerBehavior* gm = gameManager.Get();
    if (!gm) return;
    const int score = gm->Score(), time = gm->TIME();
    // The finished branches run again every frame, so the flag, cleared in OnEnable, keeps the
    // stop to one call per opening.
    const auto stopEffectsOnce = [this] {
        if (effectsStopped) return;
        ScreenFlow::StopEffects();
        effectsStopped = true;
    };
    if (LabelValue(text_Score.Get()) < score) {
        ShowValue(text_Score.Get(), LabelValue(text_Score.Get()) + Victory::Step(score, 50));
    } else if (LabelValue(text_Time.Get()) < time && TextTime) {
        // The last score step may pass the target, so the exact score is written once counting is
        // over.
        ShowValue(text_Score.Get(), score);
        ScreenFlow::Show(text_Time.Get(), true);
        // A fiftieth in whole numbers, at least 1: a time of 149 climbs by 2 to 150, and the final
        // else puts it back to 149.
        ShowValue(text_Time.Get(), LabelValue(text_Time.Get()) + (time >= 50 ? time / 50 : 1));
    } else if (LabelValue(text_Total.Get()) >= score && score != 0) {
        ShowValue(text_Total.Get(), score);
        stopEffectsOnce();
        switch (TrackingSceneController::Current()) {
            case GameState::AdventureScene:
                ShowValue(text_HighScore.Get(), Saved::HighScore(gm->scenesValue));
                break;
            case GameState::EndlessScene:
                ShowValue(text_HighScore.Get(), Saved::GetInt(SaveKeys::HighScoreEndless, score));
                break;
            default:
                break;
        }
    } else {
        // Stays off until Continue: a play time that still grew would otherwise pull the count
        // back into the time branch.
        TextTime = false;
        ShowValue(text_Time.Get(), time);
        ScreenFlow::Show(text_Bonus.Get(), true);
        ScreenFlow::Show(text_Total.Get(), true);
        if (score == 0) stopEffectsOnce();
        // Nothing to count for a score of 0: the total stays where it is.
        const int step = score == 0 ? 0 : Victory::Step(score, 50);
        ShowValue(text_Total.Get(), LabelValue(text_Total.Get()) + step);
    }
}

bool Defeat::CanContinue() const {
    return countTakeHeath < 1 && gameObject()->activeInHierarchy() && gameManager;
}

void Defeat::OnClick_TakeHeath() {
    if (LevelManager::CheckBuyHeath() != 1) {
        isTakeHeath() = 1;
        FXSound::PlayClick();
        PanelAds::ShowAd();
        return;
    }
    FXSound::PlayClick();
    // The booster is spent only after Continue has run; a refused continue leaves it set.
    if (!CanContinue()) return;
    Continue();
    LevelManager::CheckBuyHeath() = 0;
}

void Defeat::CallBackAfterWatchDovelAds() {
    isTakeHeath() = 0;
    if (CanContinue()) Continue();
}

// Callers test CanContinue first, which is why gm is used below without a check of its own.
void Defeat::Continue() {
    ScreenFlow::StopEffects();
    TextTime = true;
    ++countTakeHeath;
    for (Text* label : {text_Score.Get(), text_Time.Get(), text_Total.Get(), text_Bonus.Get()}) {
        Hud::SetText(label, "0");
        ScreenFlow::Show(label, false);
    }
    if (panel_Defeat) panel_Defeat->SetActive(false);
    GameManagerBehavior* gm = gameManager.Get();
    gm->gameOver = false;
    // Play goes on: the level can be paused again.
    if (gm->PauseBtn) gm->PauseBtn->SetActive(true);
    if (GameObject* ship = Player_Ingame.Get()) {
        ship->transform.SetPosition({0, -3, 0});
        ship->SetActive(true);
        if (auto* anim = ship->GetComponentInChildren<Animator>()) anim->SetTrigger("bool");
    }
    if (Music::THIS()) Music::THIS()->PlayRandomTrack(2, 4);
}

void Defeat::OnClick_Replay() {
    // Returns before the sound and the advert, so further taps during a load do nothing at all.
    if (ScreenFlow::LoadPending()) return;
    FXSound::PlayClick();
    switch (TrackingSceneController::Current()) {
        case GameState::AdventureScene:
            PanelAds::ShowAd();
            ScreenFlow::ReplayLevel(panel_Defeat.Get(), panel_BeforePlay.Get());
            ScreenFlow::StopEffects();
            break;
        case GameState::EndlessScene:
            PanelAds::ShowAd();
            ScreenFlow::ReloadScene();
            ScreenFlow::StopEffects();
            break;
        default:
            break;
    }
}

void Defeat::OnClick_Back() {
    if (ScreenFlow::LoadPending()) return;
    ScreenFlow::StopEffects();
    if (randomuniads == 1) PanelAds::ShowAd();
    FXSound::PlayClick();
    ScreenFlow::StopEffects();
    ScreenFlow::LeaveLevel();
}

}  // namespace pg
