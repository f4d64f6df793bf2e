/*
 * Runs a boss's attack phases in a loop, one object of guns at a time. A gun sets spawnedAll;
 * Update then switches the phase off and starts the wait, after which NextLevel switches the
 * following one on. level_current says which phase is meant throughout, and count keeps a second
 * change from starting during the wait.
 */
#include "levelplay/BulletBossControl.h"

#include <algorithm>

#include "gamebase/Music.h"
#include "gamebase/SceneNames.h"
#include "levelplay/BossShot.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"

namespace pg {

void BulletBossControl::Prewarm() const {
    // Bullets by template: summed over a phase's guns, the most over phases.
    using Counts = std::vector<std::pair<GameObject*, size_t>>;
    auto entry = [](Counts& counts, GameObject* t) -> size_t& {
        auto it = std::find_if(counts.begin(), counts.end(), [&](auto& e) { return e.first == t; });
        return (it == counts.end() ? counts.emplace_back(t, 0) : *it).second;
    };
    Counts most, phase;
    std::vector<BossShot*> guns;
    for (const Ref<GameObject>& p : Level) {
        if (!p) continue;
        guns.clear();
        phase.clear();
        p->GetComponentsInChildren(guns, /*includeInactive=*/true);
        // Guns of a phase add up, phases compete: 18 and 6 bullets of one template in one phase
        // make 24, and a phase needing 20 leaves it at 24.
        for (const BossShot* gun : guns)
            if (GameObject* t = gun->bulletPrefab.Get()) entry(phase, t) += gun->MostInFlight();
        for (const auto& [t, n] : phase) {
            size_t& m = entry(most, t);
            m = std::max(m, n);
        }
    }
    for (const auto& [t, n] : most) Engine::Current().pool.Prewarm(t, n);
    if (Music* music = Music::THIS().Get()) music->Preload(kBossTrack);
}

void BulletBossControl::OnEnable() {
    if (Music* music = Music::THIS().Get()) music->PlayTrack(kBossTrack);
    SetCurrentPhase(true);
}

void BulletBossControl::Update() {
    // While the ship is down the phase stays on: its guns hold their fire.
    if (count == 0 && spawnedAll && GameObject::FindWithTag(Tags::Player)) {
        // Has to come before NextLevel moves level_current, or the old phase would stay on.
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
    // With three phases the index goes 0, 1, 2, 0. An empty list gives 0, which SetCurrentPhase
    // ignores.
    level_current = level_current + 1 < static_cast<int>(Level.size()) ? level_current + 1 : 0;
    SetCurrentPhase(true);
    // Also drops a report that another gun of the old phase made before the switch, so the new
    // phase is not cut short.
    spawnedAll = false;
}

void BulletBossControl::SetCurrentPhase(bool on) {
    if (level_current < 0 || level_current >= static_cast<int>(Level.size())) return;
    if (GameObject* phase = Level[static_cast<size_t>(level_current)].Get()) phase->SetActive(on);
}

}  // namespace pg
