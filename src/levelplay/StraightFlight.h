#pragma once
// The straight flight of bullets, eggs and items: placed each frame at
// start + f × (target − start), f = (now − startTime) × speed / distance,
// limited to 0..1. At the end it sits on the target exactly, whatever the
// rounding of the blend, so arrival tests see it in that frame.
#include <algorithm>
#include <glm/glm.hpp>

namespace pg::StraightFlight {

inline glm::vec3 At(const glm::vec3& start, const glm::vec3& target, float startTime,
                    float distance, float speed, float now) {
    // A flight of no length is over at once rather than a division by zero.
    const float f =
        distance > 0 ? std::clamp((now - startTime) * speed / distance, 0.0f, 1.0f) : 1.0f;
    return f >= 1 ? target : start + f * (target - start);
}

}  // namespace pg::StraightFlight
