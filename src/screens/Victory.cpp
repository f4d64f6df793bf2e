#include "screens/Victory.h"

#include <algorithm>

#include "gamebase/FXSound.h"
#include "gamebase/HudText.h"
#include "gamebase/Music.h"
#include "gamebase/SaveKeys.h"
#include "levelplay/LevelResult.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/core/Pool.h"
#include "platform/core/Random.h"
#include "screens/PanelAds.h"
#include "screens/ScreenFlow.h"

namespace pg {

using ScreenFlow::LabelValue;
using ScreenFlow::ShowValue;

namespace {

bool Endless() {
    return TrackingSceneController::Current() == GameState::EndlessScene;
}

// The best score this panel keeps: the level's own, or the endless one.
int SavedBest(int level) {
    return Endless() ? Saved::GetInt(SaveKeys::HighScoreEndless) : Saved::HighScore(level);
}

}  // namespace

void Victory::Awake() {
    gameManager = GameManagerBehavior::InScene();
    // The HUD is shared by every level, so its data cannot name the
    // level's own before-play panel.
    if (!panel_BeforePlay) panel_BeforePlay = ScreenFlow::LevelBeforePlay();
}

void Victory::Start() {
    if (btn_Replay) btn_Replay->AddListener([this] { OnClick_Replay(); });
    if (btn_Back) btn_Back->AddListener([this] { OnClick_Back(); });
    if (btn_Next) btn_Next->AddListener([this] { OnClick_Next(); });
}

void Victory::OnEnable() {
    GameManagerBehavior* gm = gameManager.Get();
    if (!gm) return;
    randomuniads = Random::Range(1, 2);
    ScreenFlow::Show(text_GOLD.Get(), true);
    ScreenFlow::Show(text_Score.Get(), true);
    Hud::SetText(text_HighScore.Get(), "0");
    effectsStopped = false;

    const int score = gm->Score(), time = gm->TIME();
    bonusScore = LevelResult::BonusScore(score, time);
    totalScore = LevelResult::TotalScore(score, time);
    GOLDbonus = LevelResult::GoldBonus(score);

    // The gold label counts up from the balance before the bonus. The level
    // state saved the win with its coins; a panel opened without it (no
    // Victory call) records the win itself.
    if (const std::optional<int> before = gm->GoldBeforeWinBonus()) {
        ShowValue(text_GOLD.Get(), *before);
    } else {
        ShowValue(text_GOLD.Get(), Saved::Gold());
        LevelResult::RecordWin(score, time, gm->scenesValue);
        Saved::Save();
    }

    if (particle) Spawn(particle.Get(), {0, 2.76f, 0});
    if (FXSound* fx = FXSound::THIS().Get()) {
        fx->Sound_Timecount();
        fx->PlayerWinMethod();
    }
}

void Victory::Update() {
    GameManagerBehavior* gm = gameManager.Get();
    if (!gm) return;
    const int score = gm->Score(), time = gm->TIME();
    // One phase a frame, the first whose condition holds.
    if (LabelValue(text_Score.Get()) < score) {
        ShowValue(text_Score.Get(), LabelValue(text_Score.Get()) + Step(score, 50));
    } else if (LabelValue(text_Time.Get()) < time && TextTime) {
        ShowValue(text_Score.Get(), score);
        ScreenFlow::Show(text_Time.Get(), true);
        ShowValue(text_Time.Get(), LabelValue(text_Time.Get()) + (time >= 50 ? time / 50 : 1));
    } else if (LabelValue(text_Bonus.Get()) < bonusScore) {
        TextTime = false;
        ScreenFlow::Show(text_Bonus.Get(), true);
        ShowValue(text_Bonus.Get(), LabelValue(text_Bonus.Get()) + Step(bonusScore, 50));
        // The time drains while the bonus fills.
        const int shown = LabelValue(text_Time.Get());
        ShowValue(text_Time.Get(), shown <= 0 ? 0 : shown - time / 50);
    } else if (LabelValue(text_Total.Get()) < totalScore) {
        ShowValue(text_Bonus.Get(), bonusScore);
        ShowValue(text_Time.Get(), time);
        ScreenFlow::Show(text_Total.Get(), true);
        // A fiftieth of the score, not of the total.
        ShowValue(text_Total.Get(), LabelValue(text_Total.Get()) + Step(score, 50));
    } else {
        // A total of 0 or less skips the total phase: its exact figures are
        // written here too.
        ShowValue(text_Bonus.Get(), bonusScore);
        ShowValue(text_Time.Get(), time);
        ScreenFlow::Show(text_Bonus.Get(), true);
        ScreenFlow::Show(text_Time.Get(), true);
        ScreenFlow::Show(text_Total.Get(), true);
        ShowValue(text_Total.Get(), totalScore);
        const int gold = Saved::Gold();
        if (LabelValue(text_GOLD.Get()) < gold) {
            ShowValue(text_GOLD.Get(), LabelValue(text_GOLD.Get()) + Step(GOLDbonus, 40));
        } else {
            ShowValue(text_GOLD.Get(), gold);
            ShowValue(text_HighScore.Get(), SavedBest(gm->scenesValue));
            if (!effectsStopped) {
                // Ends the coin count, once: a later click keeps its sound.
                ScreenFlow::StopEffects();
                effectsStopped = true;
            }
        }
    }
}

void Victory::OnClick_Replay() {
    if (ScreenFlow::LoadPending()) return;
    ScreenFlow::StopEffects();
    FXSound::PlayClick();
    switch (TrackingSceneController::Current()) {
        case GameState::AdventureScene:
            ScreenFlow::ReplayLevel(panel_Victory.Get(), panel_BeforePlay.Get());
            break;
        case GameState::EndlessScene:
            ScreenFlow::ReloadScene();
            break;
        default:
            break;
    }
    if (Music::THIS()) Music::THIS()->PlayRandomTrack(2, 5);
}

void Victory::OnClick_Next() {
    if (ScreenFlow::LoadPending()) return;
    PanelAds::ShowAd();
    FXSound::PlayClick();
    // Outside a mode of play Next only clicks.
    if (ScreenFlow::LeaveLevel()) ScreenFlow::StopEffects();
}

void Victory::OnClick_Back() {
    if (ScreenFlow::LoadPending()) return;
    if (randomuniads == 1) PanelAds::ShowAd();
    FXSound::PlayClick();
    ScreenFlow::StopEffects();
    if (ScreenFlow::LeaveLevel()) PanelAds::showBanner();
}

}  // namespace pg
