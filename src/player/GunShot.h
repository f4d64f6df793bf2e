#pragma once
// What the ship's three gun styles share: the volley clock, the ship's gun
// level read once per volley, the looping firing sound while the gun is
// mounted, and the placing of one bullet. Each style only says what a volley
// of each level is.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class GameManagerBehavior;

class GunShot : public Behaviour {
  public:
    float fireRate = 0.2f;             // least game time between two volleys
    float lastShotTime = 0;            // game time of the last volley
    Ref<GameObject> Player;            // the ship proper, carrying the Player behaviour
    glm::vec3 startPosition{0, 0, 0};  // muzzle of the bullet last placed
    glm::vec3 endPosition{0, 0, 0};    // its target
    // The level state on "GameManager", found when the gun starts.
    Ref<GameManagerBehavior> gameManager;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Makes, ahead of play, as many of each bullet as this style can have in
    // flight at its busiest level, with what a bullet leaves behind, so that
    // firing never reaches the heap.
    virtual void PrewarmBullets() = 0;

    // Bullets fly to this height above the ship.
    static constexpr float kReach = 10.5f;

  protected:
    // One volley at the ship's gun level; nothing outside 1 to 12.
    virtual void Shoot(int level) = 0;
    // 1, 2 or 3: which of the effects player's firing loops is this gun's.
    virtual int Stype() const = 0;

    // The ship's position at this volley; every bullet lies in z = 0.
    glm::vec3 ShipPosition() const;
    // Spawns `prefab` at `muzzle`, sends it towards `target` and, for an
    // angled bullet, turns its picture along the flight.
    void Place(GameObject* prefab, glm::vec3 muzzle, glm::vec3 target, bool angled);
    // Prewarms `prefab` for `perVolley` of it in each volley, `rate` seconds
    // or more apart.
    static void Prewarm(GameObject* prefab, int perVolley, float rate);

    // The fields every style lists, with its own bullet field in its place.
    template <class Bullet>
    void GunFields(FieldVisitor& v, Bullet& bulletPrefab) {
        v("fireRate", fireRate);
        v("lastShotTime", lastShotTime);
        v("bulletPrefab", bulletPrefab);
        v("Player", Player);
        v("startPosition", startPosition);
        v("endPosition", endPosition);
    }

  private:
    int GunLevel() const;
    // The clip name of this style's loop, or null without an effects player.
    const std::string* LoopClip() const;
};

}  // namespace pg
