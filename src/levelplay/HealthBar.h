#pragma once
// The boss's health bar: its width along x follows the boss's remaining
// health. The player's bullets lower currentHealth through `instance`.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class HealthBar : public Behaviour {
  public:
    int maxHealth = 0;
    int currentHealth = 0;
    float originalScale = 1;  // the full bar's scale along x
    // The bar of the boss in play, set when it starts.
    static Ref<HealthBar>& instance();

    void Fields(FieldVisitor& v) override {
        v("maxHealth", maxHealth);
        v("currentHealth", currentHealth);
        v("originalScale", originalScale);
    }
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace pg
