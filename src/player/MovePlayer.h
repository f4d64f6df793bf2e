#pragma once
// A plain drag: the object that carries it follows the finger, for scenes
// whose dragged object is not a ship under "Player_ingame".
#include "platform/core/Behaviour.h"

namespace pg {

class GameManagerBehavior;

class MovePlayer : public Behaviour {
  public:
    Ref<GameManagerBehavior> gameManager;  // found on "GameManager" at start

    void Start() override;
    void OnMouseDrag() override;
};

}  // namespace pg
