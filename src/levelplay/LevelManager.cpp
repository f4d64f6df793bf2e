#include "levelplay/LevelManager.h"

#include <algorithm>

#include "levelplay/Formation.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/ShipHit.h"
#include "levelplay/SpawnChicken.h"
#include "platform/core/Engine.h"

namespace pg {

int LevelManager::CheckBuyHeath = 0;

void LevelManager::Awake() {
    gameManager = GameManagerBehavior::InScene();
}

void LevelManager::Start() {
    PrewarmFlock();
    if (!gameManager) gameManager = GameManagerBehavior::InScene();
    if (gameManager) {
        gameManager->SetMaxWave(static_cast<int>(Level.size()));
        gameManager->SetWave(level_current);
    }
    StartCoroutine(WaitFirstTurn());
}

void LevelManager::PrewarmFlock() {
    // Every enemy the turns will release, made before play, so that a turn's
    // start only takes instances from the pool.
    std::vector<std::pair<GameObject*, size_t>> need;
    std::vector<SpawnChicken*> spawners;
    for (const Ref<GameObject>& turn : Level) {
        if (!turn) continue;
        spawners.clear();
        turn->GetComponentsInChildren(spawners, /*includeInactive=*/true);
        for (const SpawnChicken* s : spawners)
            for (const Ref<GameObject>& proto : s->waves.enemyPrefab) {
                if (!proto) continue;
                auto it = std::find_if(need.begin(), need.end(),
                                       [&](const auto& n) { return n.first == proto.Get(); });
                if (it == need.end()) {
                    need.emplace_back(proto.Get(), 1);
                } else {
                    ++it->second;
                }
            }
    }
    for (const auto& [proto, count] : need) Engine::Current().pool.Prewarm(proto, count);
}

Routine LevelManager::WaitFirstTurn() {
    co_await WaitForSeconds{kTurnGap};
    SetTurnActive(level_current, true);
}

void LevelManager::SetTurnActive(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(Level.size())) return;
    if (GameObject* turn = Level[static_cast<size_t>(index)].Get()) turn->SetActive(on);
}

void LevelManager::Update() {
    if (count != 0 || !spawnedAll) return;
    if (GameObject::FindWithTag("enemy") || GameObject::FindWithTag("boss")) return;
    if (!GameObject::Find("Player_ingame")) return;  // held while the ship is down
    // On the last turn this reaches the turn count and the level is won.
    if (gameManager) gameManager->SetWave(level_current + 1);
    if (level_current < static_cast<int>(Level.size()) - 1) StartCoroutine(Wait2TurnSpawn());
    Formation::SetMove(Formation::House(), false);
    count = 1;
}

Routine LevelManager::Wait2TurnSpawn() {
    co_await WaitForSeconds{kTurnGap};
    NextLevel();
    count = 0;
}

void LevelManager::NextLevel() {
    SetTurnActive(level_current, false);
    ++level_current;
    SetTurnActive(level_current, true);
    spawnedAll = false;
}

}  // namespace pg
