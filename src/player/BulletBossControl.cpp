/*
 * Cycles a boss through the phase objects in Level, one switched on at a time. Once spawnedAll is
 * set, Update switches the current phase off and starts a delayed change to the next; count stays
 * 1 during that wait so no second change starts.
 */
#include "player/BulletBossControl.h"

#include "platform/core/Time.h"
#include "screens/Music.h"

namespace pg {

void BulletBossControl::OnEnable() {
    if (Music* music = Music::THIS.Get()) music->PlayTrack(kBossTrack);
    SetCurrentPhase(true);
}

void BulletBossControl::Update() {
    // While the ship is down the phase stays on: its guns hold their fire.
    if (count == 0 && spawnedAll && GameObject::FindWithTag("Player")) {
        SetCurrentPhase(false);
        StartCoroutine(Wait2TurnSpawn());
        count = 1;
    }
}

Routine BulletBossControl::Wait2TurnSpawn() {
    co_await WaitForSeconds{kPhaseChangeDelay};
    NextLevel();
    count = 0;
}

void BulletBossControl::NextLevel() {
    // Wraps after the last entry: three phases run 0, 1, 2, 0.
    level_current = level_current + 1 < static_cast<int>(Level.size()) ? level_current + 1 : 0;
    SetCurrentPhase(true);
    spawnedAll = false;
}

void BulletBossControl::SetCurrentPhase(bool on) {
    if (level_current < 0 || level_current >= static_cast<int>(Level.size())) return;
    if (GameObject* phase = Level[static_cast<size_t>(level_current)].Get()) phase->SetActive(on);
}

}  // namespace pg
