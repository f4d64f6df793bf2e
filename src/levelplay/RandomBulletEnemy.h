#pragma once
// The formation's fire and drops, on "ChickenHouse": at a fixed interval a
// random chicken of the formation may drop an egg at the ship; a killed
// chicken may leave a power item (up to a cap per level), a weapon item or
// the plain item, and always its death effect. It also applies the two
// boosters bought before the level that belong to the drops.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class RandomBulletEnemy : public Behaviour {
  public:
    float timecount = 0;  // frame time since the last fire attempt
    float timeSpawnBullet = 1;
    float minSpeedBullet = 2;
    float maxSpeedBullet = 4;
    int rateSpawn = 30;                         // percent of fire attempts that drop an egg
    int numberRandom = 0;                       // the draw of the last fire attempt
    std::vector<Ref<GameObject>> bulletPrefab;  // eggs; entries 0 to 2 used
    int rateSpawnItem = 10;                     // percent for a weapon or plain item per kill
    int rateSpawnPower = 5;                     // percent for a power item per kill
    int MaxPowerSpawn = 2;                      // power items from kills in this level, at most
    int SpawnedPower = 0;
    std::vector<Ref<GameObject>> GunPrefab;  // weapon items; entries 0 to 2 used
    Ref<GameObject> itemPrefab;
    Ref<GameObject> PowerPrefab;
    Ref<GameObject> chickenDieEF;
    bool begin = false;  // eggs fall; set per turn by the turn's controller

    void Fields(FieldVisitor& v) override {
        v("timecount", timecount);
        v("timeSpawnBullet", timeSpawnBullet);
        v("minSpeedBullet", minSpeedBullet);
        v("maxSpeedBullet", maxSpeedBullet);
        v("rateSpawn", rateSpawn);
        v("numberRandom", numberRandom);
        v("bulletPrefab", bulletPrefab);
        v("rateSpawnItem", rateSpawnItem);
        v("rateSpawnPower", rateSpawnPower);
        v("MaxPowerSpawn", MaxPowerSpawn);
        v("SpawnedPower", SpawnedPower);
        v("GunPrefab", GunPrefab);
        v("itemPrefab", itemPrefab);
        v("PowerPrefab", PowerPrefab);
        v("chickenDieEF", chickenDieEF);
        v("begin", begin);
    }
    void Start() override;
    void Update() override;

    // The drops of a chicken killed at positionChicken; called once per kill.
    void RandonItem(glm::vec3 positionChicken);

  private:
    void DropEgg(glm::vec3 at);
    // Spawns a falling item and points its flight from start to target.
    static void LaunchItem(GameObject* prefab, glm::vec3 start, glm::vec3 target);

    int numberGetChild = 0;
};

}  // namespace pg
