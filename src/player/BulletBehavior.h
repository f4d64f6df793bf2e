#pragma once
// A player bullet: flies straight from its muzzle to its target point, and
// on its first chicken or boss takes `damage` from its health. A kill pays
// out: the score, the chicken house's drop decision and death effect, a coin
// (a boss: 10 to 19), the death sound, and the lucky clover when this
// bullet's own lucky number matches the kills since the last clover.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class GameManagerBehavior;
class MoveEnemy;

class BulletBehavior : public Behaviour {
  public:
    float speed = 5;                    // units per second
    int damage = 1;                     // health taken per hit
    glm::vec3 startPosition{0, 0, 0};   // written by the gun at the spawn
    glm::vec3 targetPosition{0, 0, 0};  // written by the gun at the spawn
    Ref<GameObject> BossDie_EF;         // explosion where a boss dies
    Ref<GameObject> CoinPrefab;         // dropped on a kill, launched on its body
    Ref<GameObject> CloverPrefab;       // the lucky clover (tag "Clover")
    float distance = 0;                 // length of the flight
    float startTime = 0;                // game time the flight began
    // The level state on "GameManager", found when the bullet starts.
    Ref<GameManagerBehavior> gameManager;
    int RandomCheckLucky = 0;  // this bullet's lucky number, 20 to 29

    void Fields(FieldVisitor& v) override {
        v("speed", speed);
        v("damage", damage);
        v("startPosition", startPosition);
        v("targetPosition", targetPosition);
        v("BossDie_EF", BossDie_EF);
        v("CoinPrefab", CoinPrefab);
        v("CloverPrefab", CloverPrefab);
        v("distance", distance);
        v("startTime", startTime);
        v("RandomCheckLucky", RandomCheckLucky);
    }
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Makes what kills leave behind ahead of play: the coins a turn's kills
    // and a boss's purse drop, the clover and the boss's explosion.
    void PrewarmDrops() const;

    // The playfield a bullet stays in.
    static constexpr float kTop = 5.1f;
    static constexpr float kSide = 3.4f;

  private:
    void HitChicken(GameObject& chicken, GameManagerBehavior& gm);
    void HitBoss(GameObject& boss);
    // Spawns `prefab` here and launches it on its body with (vx, r), r from 0 to 2.
    void Launch(GameObject* prefab, float vx);
};

}  // namespace pg
