#pragma once
// The ship proper (tag "Player"), a child of the root "Player_ingame" that
// the drag moves. It owns the ship's state: the mounted gun style and the gun
// level the guns read, the timed power mode, the one-hit shield, the half
// speed while the finger is lifted, and the lucky clover's coin shower.
#include <glm/glm.hpp>
#include <vector>

#include "levelplay/ShipHit.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class GameManagerBehavior;

class Player : public Behaviour, public HazardTarget {
  public:
    // Scene data.
    Ref<GameObject> EF_TakeItem;       // spawned where a clover is taken
    Ref<GameObject> CoinPrefab;        // the shower's coin (with a physics body)
    Ref<GameObject> CoinPrefabEffect;  // the sparkle spawned with each shower coin

    int numberStypeLast = 0;  // index into StypeGun of the mounted style
    int valuegun = 1;         // the level the guns fire at, 1..12; 12 in power mode
    // The three gun objects; exactly one is on.
    std::vector<Ref<GameObject>> StypeGun;

    // The one ship of the level, set when it starts; items reach it here.
    static Ref<Player>& instance();
    // The level state, found on "GameManager" when the ship is created.
    Ref<GameManagerBehavior> gameManager;

    Ref<GameObject> FlyPower;  // the power aura: animator with "play", two children or more
    Ref<GameObject> SaveZone;  // the shield picture
    bool saveZone = false;     // the shield is up
    bool Power = false;        // power mode is on
    float timePower = 6;       // power seconds left (game time)
    Ref<GameObject> PauseObj;  // the lift hint, shown while no finger is down

    void Fields(FieldVisitor& v) override;
    void Methods(MethodTable& m) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMouseDrag() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnDestroy() override;

    // Mounts gun style 0..2; the style already mounted raises the level
    // instead, and anything above 2 is ignored.
    void ChangeStypeGun(int numberStypeNew);
    // One gun level more, up to 12. During power mode the guns stay at 12 and
    // the level state's counter goes on rising, so the level earned then
    // is there when power mode ends.
    void UplevelGun();
    // Power mode for 6 s of game time; a second one meanwhile does not
    // lengthen it.
    void TakePowerBullet();
    void HoldPlayer();      // hides the lift hint
    void RealeashPlayer();  // shows the lift hint

    // What every hazard (a chicken, an egg, an enemy or boss bullet) does
    // when it touches the ship, once it has checked that the other object is
    // tagged "Player" and that the level is not over:
    //  - shield up: the shield takes the hit (saveZone cleared, SaveZone
    //    hidden); returns true, the ship lives on;
    //  - otherwise the ship is lost: "Player_ingame" (this object's parent) is
    //    switched off and the level state's Defeat() is called; returns
    //    false, and the hazard then spawns its own death effect at the ship
    //    (its position is still readable) and plays its own death sound.
    bool HitByHazard() override;

  private:
    Routine RandomMoreCoin(Ref<GameObject> clover);
};

}  // namespace pg
