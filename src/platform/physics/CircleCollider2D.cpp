/*
 * Sizes a circle by the larger absolute world scale, so scales of (-2, 1) double the radius.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace pg {

Shape2D CircleCollider2D::WorldShape() const {
    const glm::vec3 s = transform().lossyScale();
    return Shape2D::Circle(WorldCentre(), radius * std::max(std::abs(s.x), std::abs(s.y)));
}

}  // namespace pg
