/*
 * Starts the particle system on Awake, then polls it each frame until it has stopped.
 */
#include "levelplay/DesTroyParticle.h"

#include "platform/core/Pool.h"

namespace pg {

void DesTroyParticle::Awake() {
    p = GetComponent<ParticleSystem>();
    if (p) p->Play();
}

void DesTroyParticle::Update() {
    // With no particle system, the first Update goes straight on.
    if (p && !p->hasStopped()) return;
    for (size_t k = 0; k < particle.size() && k < place.size(); ++k)
        Spawn(particle[k].Get(), place[k]);
    Recycle(gameObject());
}

}  // namespace pg
