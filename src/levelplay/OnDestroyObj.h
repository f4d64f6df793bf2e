#pragma once
// A clean-up zone: whatever enters its trigger leaves play through the pool.
// Zones stand just outside the visible field, where falling coins and stray
// shots end up.
#include "platform/core/Behaviour.h"

namespace pg {

class OnDestroyObj : public Behaviour {
  public:
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace pg
