#pragma once
// A one-shot effect that cleans up after itself: it plays its own particle
// system, and once every particle is gone it spawns its follow-up effects
// (particle[k] at place[k]) and returns to the pool.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace pg {

class DesTroyParticle : public Behaviour {
  public:
    std::vector<Ref<GameObject>> particle;  // follow-up effect templates
    std::vector<glm::vec3> place;           // world positions, one per follow-up

    void Fields(FieldVisitor& v) override {
        v("particle", particle);
        v("place", place);
    }
    void Awake() override;
    void Update() override;

  private:
    Ref<ParticleSystem> p;
};

}  // namespace pg
