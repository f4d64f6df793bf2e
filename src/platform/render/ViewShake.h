#pragma once
// A short shake of the drawn view for a big moment (the ship blowing up).
// Only the picture moves: the camera, the world and every rule of play stay
// where they are. The behaviour kicks the shake when it is enabled, so a
// pooled effect shakes each time it is spawned.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace pg {

class ViewShakeState : public EngineService {
  public:
    double until = -1;   // real time the shake ends
    double seconds = 0;  // its whole length
    float reach = 0;     // world units at its start

    // Starts a shake at real time `now`; a weaker one never cuts a stronger
    // one short.
    void Kick(double now, double length, float distance);
    // Fades from `reach` to nothing; exactly nothing outside a shake. It draws
    // no random numbers, so drawing never shifts a stream.
    glm::vec2 Offset(double now) const;
};

class ViewShake : public Behaviour {
  public:
    float seconds = 0.4f;
    float reach = 0.2f;  // world units

    void Fields(FieldVisitor& v) override {
        v("seconds", seconds);
        v("reach", reach);
    }
    // The shake's state is made with the effect, not at its first blow in play.
    void OnLoaded() override;
    void OnEnable() override;
};

}  // namespace pg
