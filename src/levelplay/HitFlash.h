#pragma once
// A brief white flash over a body each time a shot takes some of its
// health (the boss). It sits on a cosmetic child that draws the body's
// white silhouette, and only reads the body's health.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class MoveEnemy;
class SpriteRenderer;

class HitFlash : public Behaviour {
  public:
    float seconds = 0.12f;   // game seconds from full flash to none
    float strength = 0.85f;  // the silhouette's opacity at the hit

    void Fields(FieldVisitor& v) override {
        v("seconds", seconds);
        v("strength", strength);
    }
    void OnEnable() override;
    void Update() override;

  private:
    Unshared<Ref<MoveEnemy>> body;
    Unshared<Ref<SpriteRenderer>> look;
    Unshared<int> lastHealth;
    Unshared<float> left;
};

}  // namespace pg
