#include "levelplay/LevelManager.h"

#include <algorithm>

#include "gamebase/SceneNames.h"
#include "levelplay/BulletBossControl.h"
#include "levelplay/DesTroyParticle.h"
#include "levelplay/Formation.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/PlayState.h"
#include "levelplay/ShipHit.h"
#include "levelplay/SpawnChicken.h"
#include "platform/core/Engine.h"

namespace pg {

int& LevelManager::CheckBuyHeath() {
    return Engine::Current().Get<PlayState>().checkBuyHeath;
}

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
    // Every enemy the turns will release and every follow-up their effects
    // leave, made before play, so that a turn's start only takes instances
    // from the pool; and room in each formation for the most chickens one
    // turn sends it. A follow-up may be destroyed outright (a blast), so each
    // use has its own copy.
    using Counts = std::vector<std::pair<GameObject*, size_t>>;
    auto add = [](Counts& counts, GameObject* key, size_t n) {
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == key; });
        if (it == counts.end()) {
            counts.emplace_back(key, n);
        } else {
            it->second += n;
        }
    };
    Counts need, turnHouses;
    std::vector<SpawnChicken*> spawners;
    std::vector<DesTroyParticle*> effects;
    for (const Ref<GameObject>& turn : Level) {
        if (!turn) continue;
        spawners.clear();
        turnHouses.clear();
        effects.clear();
        turn->GetComponentsInChildren(effects, /*includeInactive=*/true);
        for (const DesTroyParticle* e : effects)
            for (const Ref<GameObject>& proto : e->particle)
                if (proto) add(need, proto.Get(), 1);
        turn->GetComponentsInChildren(spawners, /*includeInactive=*/true);
        for (const SpawnChicken* s : spawners) {
            for (const Ref<GameObject>& proto : s->waves.enemyPrefab)
                if (proto) add(need, proto.Get(), 1);
            if (s->ChickenHouse)
                add(turnHouses, s->ChickenHouse.Get(), s->waves.enemyPrefab.size());
        }
        for (const auto& [house, n] : turnHouses)
            house->ReserveChildren(house->Children().size() + n);
    }
    for (const auto& [proto, copies] : need) {
        Engine::Current().pool.Prewarm(proto, copies);
        // A boss's guns and its music.
        if (auto* boss = proto->GetComponentInChildren<BulletBossControl>(/*includeInactive=*/true))
            boss->Prewarm();
    }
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
    if (GameObject::FindWithTag(Tags::enemy) || GameObject::FindWithTag(Tags::boss)) return;
    if (!GameObject::Find(SceneNames::Player_ingame)) return;  // held while the ship is down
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
