#pragma once
// The one ship of the level, stored by the running engine, so a new game
// starts without one and two engines never share it. Game code reaches it as
// Player::instance().
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace pg {

class Player;

struct ShipState : EngineService {
    Ref<Player> instance;
};

}  // namespace pg
