#include "player/CoinCollectDestroy.h"

#include "platform/core/Pool.h"

namespace pg {

void CoinCollectDestroy::Methods(MethodTable& m) {
    m.Add("Destroy", &CoinCollectDestroy::OnAnimationEnd);
}

void CoinCollectDestroy::OnAnimationEnd() {
    StartCoroutine(Destroy());
}

Routine CoinCollectDestroy::Destroy() {
    Recycle(gameObject());
    // Recycling ends this routine; the wait only matters for an effect that
    // was never pooled and is destroyed at the frame's end instead.
    co_await NextFrame{};
}

}  // namespace pg
