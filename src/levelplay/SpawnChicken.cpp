/*
 * Releases a wave one chicken at a time by a hand-over between coroutines and Update. The
 * coroutines wait and then raise check_NextWave; Update sees it, spawns entry i, lowers the flag
 * and starts the next wait. After the final entry no further wait is started, and a spawner marked
 * as last reports to LevelManager and ChickenControl.
 */
#include "levelplay/SpawnChicken.h"

#include "gamebase/SceneNames.h"
#include "levelplay/ChickenControl.h"
#include "levelplay/LevelManager.h"
#include "levelplay/MoveEnemy.h"
#include "platform/core/Pool.h"

namespace pg {

std::vector<Ref<GameObject>>* SpawnChicken::PathByNumber(int number) {
    switch (number) {
        case 1:
            return &waypoints;
        case 2:
            return &waypoints2;
        case 3:
            return &waypoints3;
        case 4:
            return &waypoints4;
        case 5:
            return &waypoints5;
        case 6:
            return &waypoints6;
        case 7:
            return &waypoints7;
        default:
            return nullptr;
    }
}

void SpawnChicken::OnEnable() {
    // Tied to the turn object being switched on, so a turn shown again
    // starts its wave over.
    check_NextWave = false;
    i = 0;
    StartCoroutine(WaitTimeBeginWave(timeBeginWaves));
}

Routine SpawnChicken::WaitTimeBeginWave(float delay) {
    co_await WaitForSeconds{delay};
    check_NextWave = true;
}

Routine SpawnChicken::WaitBetween2Chicken() {
    co_await WaitForSeconds{timeSpawn};
    ++i;
    check_NextWave = true;
}

void SpawnChicken::Update() {
    const int count = static_cast<int>(waves.enemyPrefab.size());
    if (!check_NextWave || i >= count) return;
    // Where the template stands only matters until the chicken starts on the
    // first point of its path.
    GameObject* chicken = Spawn(waves.enemyPrefab[static_cast<size_t>(i)].Get());
    if (chicken) Release(chicken);
    check_NextWave = false;
    // With three entries and the default half-second delays, chickens leave about 0.5, 1 and 1.5
    // seconds after enabling; at i = 2 the test 3 < 3 fails and the end-of-wave steps follow.
    if (i + 1 < count) {
        StartCoroutine(WaitBetween2Chicken());
        return;
    }
    if (!lastSpawnChicken) return;
    if (MoveEnemy* me = chicken ? chicken->GetComponent<MoveEnemy>() : nullptr)
        me->lastSpawnChicken = true;
    // Reached even when the last Spawn gave null, so the turn still counts as fully spawned.
    if (GameObject* lm = GameObject::Find(SceneNames::LevelManager))
        if (auto* manager = lm->GetComponent<LevelManager>()) manager->spawnedAll = true;
    if (auto* control = gameObject()->GetComponentInParent<ChickenControl>())
        control->MakeArrayWithChicken();
}

void SpawnChicken::Release(GameObject* chicken) {
    MoveEnemy* me = chicken->GetComponent<MoveEnemy>();
    if (me) {
        me->speed = speedChicken;
        if (me->Heath == 0) me->Heath = HeathChicken;
        // Only ever switched on: a template's own flags stand.
        if (loop) me->loop = true;
        if (huntAlone) me->huntAlone = true;
    }
    if (ChickenHouse) chicken->transform.SetParent(&ChickenHouse->transform);
    const size_t at = static_cast<size_t>(i);
    // numberWave runs parallel to enemyPrefab: entry i picks the path of chicken i, and a chicken
    // past the end of numberWave is given no path here.
    if (me && at < waves.numberWave.size()) me->FlyPathOf(*this, waves.numberWave[at]);
}

}  // namespace pg
