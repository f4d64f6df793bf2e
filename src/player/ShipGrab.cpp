/*
 * Passes drags on a child object to the Player on its direct parent, looked up at start.
 */
#include "player/ShipGrab.h"

#include "player/Player.h"

namespace pg {

void ShipGrab::Start() {
    const Transform* parent = transform().parent();
    ship.value = parent ? parent->gameObject()->GetComponent<Player>() : nullptr;
}

void ShipGrab::OnMouseDrag() {
    if (Player* p = ship.value.Get()) p->OnMouseDrag();
}

}  // namespace pg
