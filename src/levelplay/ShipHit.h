#pragma once
// What every hazard of the formation and the bosses does when it touches the
// ship: the shield takes the hit if it is up, otherwise the ship is lost.
// Eggs, enemy bullets, homing bullets and blasts share this, so the rule and
// its sounds live in one place.
#include "platform/core/GameObject.h"

namespace pg {

class Collider2D;
class GameManagerBehavior;

// The ship as a hazard sees it. The ship's own state (player/Player) sits
// above the level and answers this, so the level's code names no ship code.
class HazardTarget {
  public:
    // True when the shield took the hit; otherwise the ship is lost.
    virtual bool HitByHazard() = 0;

  protected:
    ~HazardTarget() = default;
};

namespace ShipHit {

// The ship proper (tag "Player") that a hazard touched while play goes on;
// null for anything else and once the level is over.
GameObject* LiveShip(Collider2D* other, const GameManagerBehavior* gameManager);

enum class Sounds { StopFirst, LeaveToDefeat };

// What hit the ship, so the defeat can say what to look out for next time.
enum class Cause { None, Egg, Shot, Seeker, Mine, Chicken, Stone, Boss };

// The cause of the last hit that destroyed the ship; None until one has.
Cause LastCause();

// Applies the hit to the ship: true when its shield took it. Otherwise the
// ship's root is switched off, the level is lost, `deathEffect` is spawned
// where the ship was and a death clip plays; with Sounds::StopFirst the
// music and the effects source are stopped before the clip. Either way the
// device vibrates when the player has vibration on. A hit that destroys the
// ship while the level is still on is remembered as the LastCause().
bool Apply(GameObject* ship, GameManagerBehavior* gameManager, GameObject* deathEffect,
           Sounds sounds, Cause cause);

}  // namespace ShipHit
}  // namespace pg
