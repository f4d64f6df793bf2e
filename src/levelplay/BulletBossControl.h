#pragma once
// The boss's phase sequencer: keeps one attack phase (an object holding
// guns) switched on; two seconds after a gun of that phase reports its
// volleys done it moves to the next phase, back to the first after the last.
// Switching it on puts the boss track on.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class BulletBossControl : public Behaviour {
  public:
    static constexpr int kBossTrack = 5;           // in the music player's list
    static constexpr float kPhaseChangeDelay = 2;  // seconds with no phase on

    std::vector<Ref<GameObject>> Level;  // the attack phases, in order
    int level_current = 0;
    bool spawnedAll = false;  // set by a gun whose volleys are done
    int count = 0;            // 1 while a phase change is under way

    void Fields(FieldVisitor& v) override {
        v("Level", Level);
        v("level_current", level_current);
        v("spawnedAll", spawnedAll);
        v("count", count);
    }
    void Methods(MethodTable& m) override { m.Add("NextLevel", &BulletBossControl::NextLevel); }
    void OnEnable() override;
    void Update() override;

    // Switches to the next phase, wrapping to the first.
    void NextLevel();

    // Makes, ahead of play, the bullets of the busiest phase (its guns fire
    // together) and loads the boss track.
    void Prewarm() const;

  private:
    Routine Wait2TurnSpawn();
    void SetCurrentPhase(bool on);
};

}  // namespace pg
