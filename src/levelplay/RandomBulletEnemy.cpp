#include "levelplay/RandomBulletEnemy.h"

#include <cmath>

#include "gamebase/SaveKeys.h"
#include "gamebase/SceneNames.h"
#include "levelplay/BulletEnemy.h"
#include "levelplay/FallingItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace pg {
namespace {

constexpr size_t kEggsAhead = 6;     // of each look
constexpr float kEggDrop = 10.5f;    // an egg falls this far below its chicken at most
constexpr size_t kDeathsAhead = 24;  // feathers last a second; a swarm can fall faster
constexpr size_t kItemsAhead = 5;    // of each kind falling at once, under a swarm

GameObject* Entry(const std::vector<Ref<GameObject>>& list, int k) {
    return k >= 0 && k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)].Get()
                                                       : nullptr;
}

}  // namespace

void RandomBulletEnemy::Start() {
    // Enough eggs, feathers and items for a busy formation, made before
    // play, so the first volleys and drops do not reach the heap.
    Pool& pool = Engine::Current().pool;
    for (const Ref<GameObject>& egg : bulletPrefab)
        if (egg) pool.Prewarm(egg.Get(), kEggsAhead);
    // At most one egg falls per fire attempt, each for as long as the slowest
    // takes to drop, and every one may be of the same look: that many of
    // each look can be out at once. Made aside, they change nothing in play.
    if (timeSpawnBullet > 0 && minSpeedBullet > 0) {
        const auto inFlight =
            static_cast<size_t>(std::ceil(kEggDrop / minSpeedBullet / timeSpawnBullet)) + 1;
        for (const Ref<GameObject>& egg : bulletPrefab)
            if (egg) pool.MakeAhead(egg.Get(), inFlight);
    }
    pool.Prewarm(chickenDieEF.Get(), kDeathsAhead);
    for (const Ref<GameObject>& gun : GunPrefab) FallingItem::Prewarm(gun.Get(), kItemsAhead);
    FallingItem::Prewarm(itemPrefab.Get(), kItemsAhead);
    FallingItem::Prewarm(PowerPrefab.Get(), kItemsAhead);
    // The item booster: more weapon and plain items for this level.
    if (Saved::GetInt(SaveKeys::BoughtItem) == 1) {
        Saved::SetInt(SaveKeys::BoughtItem, 0);
        rateSpawnItem = 15;
    }
    // The power booster: one power item falls down the middle at the start.
    if (Saved::GetInt(SaveKeys::BoughtItem) == 2) {
        Saved::SetInt(SaveKeys::BoughtItem, 0);
        if (GameObject* item = Spawn(PowerPrefab.Get())) {
            if (auto* move = item->GetComponent<FallingItem>()) {
                move->startPosition = {0, 6, 0};
                move->targetPosition = {0, -6, 0};
            }
        }
    }
}

void RandomBulletEnemy::Update() {
    if (!begin || !GameObject::Find(SceneNames::Player_ingame)) return;
    timecount += Time::deltaTime();
    if (timecount < timeSpawnBullet) return;
    numberRandom = Random::Range(0, 99);
    const Transform& house = transform();
    const int children = static_cast<int>(house.childCount());
    if (numberRandom < rateSpawn && children >= 2) {
        numberGetChild = Random::Range(0, children - 1);
        Transform* chicken = house.GetChild(static_cast<size_t>(numberGetChild));
        if (chicken && !chicken->gameObject()->IsDestroyed()) DropEgg(chicken->position());
    }
    timecount = 0;
}

void RandomBulletEnemy::DropEgg(glm::vec3 at) {
    const glm::vec3 start{at.x, at.y, 1};
    const glm::vec3 target{at.x, at.y - kEggDrop, 1};
    GameObject* egg = Spawn(Entry(bulletPrefab, Random::Range(0, 2)), start);
    const float speed = Random::Range(minSpeedBullet, maxSpeedBullet);
    if (auto* bullet = egg ? egg->GetComponent<BulletEnemy>() : nullptr) {
        bullet->speed = speed;
        bullet->startPosition = start;
        bullet->targetPosition = target;
    }
}

void RandomBulletEnemy::LaunchItem(GameObject* prefab, glm::vec3 start, glm::vec3 target) {
    GameObject* item = Spawn(prefab, start);
    if (auto* move = item ? item->GetComponent<FallingItem>() : nullptr) {
        move->startPosition = start;
        move->targetPosition = target;
    }
}

void RandomBulletEnemy::RandonItem(glm::vec3 positionChicken) {
    const glm::vec3 start{positionChicken.x, positionChicken.y, 1};
    const glm::vec3 target{positionChicken.x, positionChicken.y - 15, 1};
    // The draws come in a fixed order (power, item, gun or plain, gun index),
    // and the power draw is skipped once the level's cap is reached. A rate
    // r passes on draws 0..r, so r + 1 in 100.
    if (SpawnedPower < MaxPowerSpawn && Random::Range(0, 99) <= rateSpawnPower) {
        LaunchItem(PowerPrefab.Get(), start, target);
        ++SpawnedPower;
    } else if (Random::Range(0, 99) <= rateSpawnItem) {
        GameObject* drop =
            Random::Range(0, 99) < 50 ? Entry(GunPrefab, Random::Range(0, 2)) : itemPrefab.Get();
        LaunchItem(drop, start, target);
    }
    Spawn(chickenDieEF.Get(), positionChicken);
}

}  // namespace pg
