#include "levelplay/GameManagerBehavior.h"

#include "economy/AdsMediator.h"
#include "gamebase/FXSound.h"
#include "gamebase/HudText.h"
#include "gamebase/Music.h"
#include "gamebase/SaveKeys.h"
#include "gamebase/SceneNames.h"
#include "levelplay/LevelResult.h"
#include "levelplay/PlayState.h"
#include "levelplay/TrackingSceneController.h"
#include "platform/core/Time.h"
#include "platform/services/Device.h"

namespace pg {

int& GameManagerBehavior::CoinsEarn() {
    return Engine::Current().Get<PlayState>().coinsEarn;
}

GameManagerBehavior* GameManagerBehavior::InScene() {
    GameObject* g = GameObject::Find(SceneNames::GameManager);
    return g ? g->GetComponent<GameManagerBehavior>() : nullptr;
}

void GameManagerBehavior::OnEnable() {
    Time::SetTimeScale(1);
    if (scenesValue == 0 && Saved::GetInt(SaveKeys::FirstOnApp) == 0) {
        Saved::SetInt(SaveKeys::Music, 1);
        Saved::SetInt(SaveKeys::Sound, 1);
        Saved::SetInt(SaveKeys::FirstOnApp, 1);
        Saved::SetInt(SaveKeys::Money, 0);
        Saved::Save();
        // The players were made before these switches existed and read them
        // as off; they follow them at once, so a first session is not silent.
        if (Music::THIS() && Music::THIS()->musicAudioSource)
            Music::THIS()->musicAudioSource->SetVolume(1);
        if (FXSound::THIS() && FXSound::THIS()->fxSound) FXSound::THIS()->fxSound->SetVolume(1);
    }
    // An in-level track in a scene of play. Outside play (the home screen)
    // the screen starts its own track, and no other may sound before it.
    if (scenesValue != 0 && Music::THIS()) Music::THIS()->PlayRandomTrack(2, 4);
}

void GameManagerBehavior::Start() {
    // Without a mediator (a scene opened on its own) the start goes on as usual.
    if (AdsMediator* ads = AdsMediator::Instance().Get()) ads->showMyBanner();
    checkDefeat = 0;
    Device::SetSleepTimeout(Device::NeverSleep);  // the display stays on during play
    if (scenesValue == 0) return;
    switch (TrackingSceneController::Current()) {
        case GameState::AdventureScene:
            Hud::SetNumber(Level_Infor.Get(), scenesValue, "LEVEL ");
            break;
        case GameState::EndlessScene:
            Hud::SetText(Level_Infor.Get(), "ENDLESS MODE");
            break;
        default:
            // Not entered through a screen that set the mode: leave the
            // counters and labels as the scene has them.
            return;
    }
    time = 0;
    SetScore(0);
    SetPower(1);
    CoinsEarn() = 0;
}

void GameManagerBehavior::Update() {
    if (gameOver || scenesValue == 0) return;
    // The overshoot past the second is dropped, not carried, so TIME runs a
    // little behind real seconds over a long level.
    onesecond -= Time::deltaTime();
    if (onesecond < 0) {
        onesecond = 1;
        ++time;
    }
    if (checkDefeat == 1) {
        // Play resumed after a defeat: what was picked up before is lost.
        CoinsEarn() = 0;
        Hud::SetText(CoinText.Get(), "0");
        checkDefeat = 0;
    }
    Hud::SetNumber(CoinText.Get(), CoinsEarn());
}

void GameManagerBehavior::SetScore(int value) {
    score = value;
    if (scoreIngame) Hud::SetNumber(scoreIngame->GetComponent<Text>(), value);
}

void GameManagerBehavior::SetPower(int value) {
    power = value;
    Hud::SetNumber(powerText.Get(), value, "POWER ", "/12");
}

void GameManagerBehavior::SetMaxWave(int value) {
    maxwave = value;
    Hud::SetNumber(waveMax.Get(), value, "/");
}

void GameManagerBehavior::SetHealth(int value) {
    health = value;
    if (value <= 0 && !gameOver) gameOver = true;
}

void GameManagerBehavior::SetWave(int value) {
    const int last = maxwave;
    wave = value;
    if (value == last) {
        Victory();
        return;
    }
    if (value + 1 == last) {
        Hud::Show(waveLabel.Get(), false);
        Hud::Show(waveMax.Get(), false);
        Hud::Show(finalwave.Get(), true);
    } else {
        Hud::SetNumber(waveLabel.Get(), value + 1, "WAVE ");
        Hud::Show(waveLabel.Get(), true);
        const GameState state = TrackingSceneController::Current();
        if (state == GameState::AdventureScene) Hud::Show(waveMax.Get(), true);
        if (state == GameState::EndlessScene) Hud::Show(waveMax.Get(), false);
    }
    // Each banner stays 2 s from its own showing: a hide still pending for
    // an earlier banner would cut the new one short.
    StopCoroutine(unhideRoutine);
    unhideRoutine = StartCoroutine(UnHideWave());
}

Routine GameManagerBehavior::UnHideWave() {
    co_await WaitForSeconds{2};
    Hud::Show(waveLabel.Get(), false);
    Hud::Show(finalwave.Get(), false);
    Hud::Show(waveMax.Get(), false);
}

void GameManagerBehavior::StopMusic() {
    if (Music::THIS() && Music::THIS()->musicAudioSource) Music::THIS()->musicAudioSource->Stop();
}

void GameManagerBehavior::Victory() {
    StopMusic();
    // The coins and what the win records land in one save: a window closed
    // before the panel opens keeps both or neither.
    Saved::AddGold(CoinsEarn(), /*save=*/false);
    goldBeforeWinBonus = Saved::Gold();
    LevelResult::RecordWin(score, time, scenesValue);
    Saved::Save();
    gameOver = true;
    StartCoroutine(WaitVictory());
}

void GameManagerBehavior::Defeat() {
    StopMusic();
    if (TrackingSceneController::Current() == GameState::EndlessScene) {
        // The run's gold and its result in one save.
        Saved::AddGold(CoinsEarn() / 10, /*save=*/false);
        LevelResult::RecordEndlessResult(score);
        Saved::Save();
        lossRecorded = true;
    }
    gameOver = true;
    checkDefeat = 1;
    StartCoroutine(WaitDefeat());
}

Routine GameManagerBehavior::WaitVictory() {
    co_await WaitForSeconds{1};
    if (panel_Victory) panel_Victory->SetActive(true);
    if (PauseBtn) PauseBtn->SetActive(false);
}

Routine GameManagerBehavior::WaitDefeat() {
    co_await WaitForSeconds{1};
    if (panel_Defeat) panel_Defeat->SetActive(true);
    if (PauseBtn) PauseBtn->SetActive(false);
}

}  // namespace pg
