#pragma once
// Spins its object about z at 100 degrees per second of game time, so a
// paused game holds it still.
#include "platform/core/Behaviour.h"

namespace pg {

class Rotate : public Behaviour {
  public:
    static constexpr float kDegreesPerSecond = 100;

    void Update() override;
};

}  // namespace pg
