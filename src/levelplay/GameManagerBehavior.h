#pragma once
// The level state on the scene object "GameManager": the counters of one
// level and their HUD labels, the one-second play clock, the end of play by
// victory or defeat with the gold it earns, the music of a scene of play,
// and in the home scene (scenesValue 0) the first-run defaults of the saved
// store.
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace pg {

class GameManagerBehavior : public Behaviour {
  public:
    // Scene data.
    int scenesValue = 0;  // level number; non-zero in endless; 0 outside play
    Ref<Text> waveLabel;  // "WAVE " + turn number
    Ref<Text> waveMax;    // "/" + number of turns, adventure only
    Ref<Text> finalwave;  // shown instead of both when the last turn begins
    Ref<Text> CoinText;
    Ref<Text> Level_Infor;
    Ref<Text> powerText;
    Ref<GameObject> panel_Defeat;
    Ref<GameObject> panel_Victory;
    Ref<GameObject> PauseBtn;
    Ref<GameObject> scoreIngame;  // its Text shows the score

    // Public state other parts read and write.
    bool gameOver = false;
    int checkDefeat = 0;  // 1 from a defeat until play resumes after a continue

    // Coins picked up in the level being played; kept across scene loads so
    // the defeat panel can still read it after play has stopped.
    // The level state on the scene object "GameManager", or null in a scene
    // without one; behaviours look it up when they are created and keep it.
    static GameManagerBehavior* InScene();
    static int& CoinsEarn();

    void Fields(FieldVisitor& v) override {
        v("scenesValue", scenesValue);
        v("waveLabel", waveLabel);
        v("waveMax", waveMax);
        v("finalwave", finalwave);
        v("CoinText", CoinText);
        v("Level_Infor", Level_Infor);
        v("powerText", powerText);
        v("gameOver", gameOver);
        v("panel_Defeat", panel_Defeat);
        v("panel_Victory", panel_Victory);
        v("checkDefeat", checkDefeat);
        v("PauseBtn", PauseBtn);
        v("scoreIngame", scoreIngame);
    }
    void Methods(MethodTable& m) override {
        m.Add("Victory", &GameManagerBehavior::Victory);
        m.Add("Defeat", &GameManagerBehavior::Defeat);
    }

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void Victory();
    void Defeat();

    // The balance between a win's coins and its gold bonus, once Victory has
    // saved the win; the victory panel counts its gold from there.
    std::optional<int> GoldBeforeWinBonus() const { return goldBeforeWinBonus; }
    // True once after Defeat saved an endless run's result with its gold;
    // the defeat panel asks as it opens.
    bool TakeLossRecorded() { return std::exchange(lossRecorded, false); }

    // Properties.
    int Score() const { return score; }
    void SetScore(int value);
    int Power() const { return power; }
    void SetPower(int value);
    int Wave() const { return wave; }
    void SetWave(int value);
    int MaxWave() const { return maxwave; }
    void SetMaxWave(int value);
    int TIME() const { return time; }
    void SetTIME(int value) { time = value; }
    int Checklucky() const { return checklucky; }
    void SetChecklucky(int value) { checklucky = value; }
    void SetCheckGunTye(int value) { checkGunTye = value; }
    void SetHealth(int value);

  private:
    Routine UnHideWave();
    Routine WaitVictory();
    Routine WaitDefeat();
    void StopMusic();

    float onesecond = 0;  // until the clock's next tick; 0 ticks on the first frame
    int score = 0;
    int checklucky = 0;
    int checkGunTye = 0;
    int wave = 0;
    int maxwave = 0;
    int health = 0;
    int time = 0;
    int power = 0;
    RoutineId unhideRoutine;
    std::optional<int> goldBeforeWinBonus;
    bool lossRecorded = false;
};

}  // namespace pg
