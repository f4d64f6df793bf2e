#pragma once
// The press area of the ship: a finger covers the ship, so a press must be
// able to take it anywhere within a fingertip of its middle, not only on
// the small hit area hazards meet. It sits on a child of the ship proper
// with a collider on a layer that meets nothing, and hands the drag to the
// ship.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class Player;

class ShipGrab : public Behaviour {
  public:
    void Start() override;
    void OnMouseDrag() override;

  private:
    Unshared<Ref<Player>> ship;
};

}  // namespace pg
