#include "levelplay/FallingItem.h"

#include "levelplay/StraightFlight.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"

namespace pg {

namespace {
// Below this the item has left the playfield uncaught.
constexpr float kLostBelow = -6;
}  // namespace

void FallingItem::Prewarm(GameObject* item, size_t count) {
    Pool& pool = Engine::Current().pool;
    pool.Prewarm(item, count);
    // Items of every kind share one pick-up effect: add this kind's share.
    if (const auto* m = item ? item->GetComponent<FallingItem>() : nullptr)
        pool.PrewarmMore(m->EF_TakeItem.Get(), count);
}

void FallingItem::Start() {
    startTime = Time::time();
    distance = glm::length(targetPosition - startPosition);
}

void FallingItem::Update() {
    transform().SetPosition(StraightFlight::At(startPosition, targetPosition, startTime, distance,
                                               speed, Time::time()));
    // The level-start power item ends its fall exactly at -6 and waits there.
    if (transform().position().y < kLostBelow) Recycle(gameObject());
}

}  // namespace pg
