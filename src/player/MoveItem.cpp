#include "player/MoveItem.h"

#include "levelplay/SceneNames.h"
#include "levelplay/StraightFlight.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "player/Player.h"
#include "screens/FXSound.h"

namespace pg {

namespace {
// Below this the item has left the playfield uncaught.
constexpr float kLostBelow = -6;
}  // namespace

void MoveItem::Prewarm(GameObject* item, size_t count) {
    Pool& pool = Engine::Current().pool;
    pool.Prewarm(item, count);
    // Items of every kind share one pick-up effect: add this kind's share.
    if (const auto* m = item ? item->GetComponent<MoveItem>() : nullptr)
        pool.PrewarmMore(m->EF_TakeItem.Get(), count);
}

void MoveItem::Start() {
    startTime = Time::time();
    distance = glm::length(targetPosition - startPosition);
}

void MoveItem::Update() {
    transform().SetPosition(StraightFlight::At(startPosition, targetPosition, startTime, distance,
                                               speed, Time::time()));
    // The level-start power item ends its fall exactly at -6 and waits there.
    if (transform().position().y < kLostBelow) Recycle(gameObject());
}

void MoveItem::OnTriggerEnter2D(Collider2D* other) {
    GameObject* ship = other ? other->gameObject() : nullptr;
    if (!ship || !ship->CompareTag(Tags::Player)) return;
    Spawn(EF_TakeItem.Get(), ship->transform.position());
    if (FXSound::THIS) FXSound::PlayOnce(FXSound::THIS->PlayerGetItem);
    if (Player* p = Player::instance.Get()) {
        switch (valueItem) {
            case 0:
            case 1:
            case 2:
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
