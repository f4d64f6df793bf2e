#pragma once
// The turn sequencer on "LevelManager": switches the level's turns on one
// after another, 3 s before the first and 3 s after each cleared one, and
// moves the HUD's wave counter on as each is cleared (the last one wins).
// A turn is cleared once all of it is out, no enemy or boss is left and the
// ship is alive, so a turn never ends while the defeat panel waits.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class GameManagerBehavior;

class LevelManager : public Behaviour {
  public:
    static constexpr float kTurnGap = 3;

    std::vector<Ref<GameObject>> Level;  // the turns in playing order, inactive at first
    bool spawnedAll = false;             // the current turn's last chicken is out

    // 1 while a free continue bought before play is unspent; the defeat
    // panel spends it.
    static int& CheckBuyHeath();

    void Fields(FieldVisitor& v) override {
        v("Level", Level);
        v("spawnedAll", spawnedAll);
    }
    void Methods(MethodTable& m) override { m.Add("NextLevel", &LevelManager::NextLevel); }
    void Awake() override;
    void Start() override;
    void PrewarmFlock();
    void Update() override;

    // Switches the current turn off and the next one on.
    void NextLevel();

    int CurrentTurn() const { return level_current; }

  private:
    Routine WaitFirstTurn();
    Routine Wait2TurnSpawn();
    void SetTurnActive(int index, bool on);

    int level_current = 0;
    Ref<GameManagerBehavior> gameManager;
    int count = 0;  // 1 from a cleared turn until the next is on, and after the last
};

}  // namespace pg
