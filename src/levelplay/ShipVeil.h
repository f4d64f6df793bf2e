#pragma once
// Takes the ship out of sight while the victory panel is up: play has
// stopped, and the ship, its flame and the lift hint showed through the
// panel's dim between its buttons. Everything drawn at or below the ship's
// root gets a look tint (never a field) of nothing, and its own look again
// when the panel goes. It sits on a cosmetic object of the HUD.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class ShipVeil : public Behaviour {
  public:
    Ref<GameObject> panel;  // while it is up, the ship is not drawn

    void Fields(FieldVisitor& v) override { v("panel", panel); }
    void Start() override;
    void Update() override;

  private:
    Unshared<Ref<GameObject>> ship;
    Unshared<bool> veiled;
};

}  // namespace pg
