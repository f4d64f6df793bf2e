/*
 * Acts on a touch by the ship's tagged collider: a spark and a sound come first, then valueItem
 * picks one call on Player::instance(), and the pick-up returns to the pool.
 */
#include "player/MoveItem.h"

#include "gamebase/FXSound.h"
#include "gamebase/SceneNames.h"
#include "platform/core/Pool.h"
#include "platform/physics/Collider2D.h"
#include "player/Player.h"

namespace pg {

void MoveItem::OnTriggerEnter2D(Collider2D* other) {
    GameObject* ship = other ? other->gameObject() : nullptr;
    if (!ship || !ship->CompareTag(Tags::Player)) return;
    Spawn(EF_TakeItem.Get(), ship->transform.position());
    if (FXSound::THIS()) FXSound::PlayOnce(FXSound::THIS()->PlayerGetItem);
    if (Player* p = Player::instance().Get()) {
        switch (valueItem) {
            case 0:
            case 1:
            case 2:
                // The value is also the index into StypeGun; the style already mounted raises the
                // gun level instead.
                p->ChangeStypeGun(valueItem);
                break;
            case 3:
                p->UplevelGun();
                break;
            case 4:
                p->TakePowerBullet();
                break;
            default:
                break;
        }
    }
    Recycle(gameObject());
}

}  // namespace pg
