#pragma once
// For one-shot particle effects (pick-up sparks, sparkles): returns its
// object to the pool once every particle system on it and below has played
// out.
#include "platform/core/Behaviour.h"

namespace pg {

class RecycleAfterParticles : public Behaviour {
  public:
    void Update() override;
};

}  // namespace pg
