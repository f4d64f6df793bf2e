#include "player/RecycleAfterParticles.h"

#include "platform/core/GameObject.h"
#include "platform/core/Pool.h"
#include "platform/render/ParticleSystem.h"

namespace pg {

namespace {
// Any system of the effect, its own or a child's, still showing something.
bool AnyPlaying(const GameObject& g) {
    for (const auto& c : g.Components())
        if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get()); ps && !ps->hasStopped())
            return true;
    for (const GameObject* child : g.Children())
        if (child->activeInHierarchy() && AnyPlaying(*child)) return true;
    return false;
}
}  // namespace

void RecycleAfterParticles::Update() {
    if (!AnyPlaying(*gameObject())) Recycle(gameObject());
}

}  // namespace pg
