#pragma once
// Says what destroyed the ship, from the hit until play goes on again (a
// continue) or the level is left: a line over the defeat panel's foot, so a
// player who never saw the mine under the ship learns what it was and what
// to do about it. It sits on a cosmetic object of the HUD and only reads the
// level state and the last hit.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace pg {

class GameManagerBehavior;

class DeathCause : public Behaviour {
  public:
    Ref<Text> label;  // shown only while there is something to say
    // The last hit that destroyed the ship, a ShipHit::Cause (0, None,
    // until one has); ShipHit keeps it.
    static int& lastCause();

    // The words for each kind of hit.
    std::string egg, shot, seeker, mine, chicken, stone, boss;

    void Fields(FieldVisitor& v) override {
        v("label", label);
        v("egg", egg);
        v("shot", shot);
        v("seeker", seeker);
        v("mine", mine);
        v("chicken", chicken);
        v("stone", stone);
        v("boss", boss);
    }
    void Start() override;
    void Update() override;

  private:
    Unshared<Ref<GameManagerBehavior>> gameManager;
};

}  // namespace pg
