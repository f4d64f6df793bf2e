/*
 * Builds a box collider's world shape from its centre, scaled half extents and z rotation.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/GameObject.h"

namespace pg {

Shape2D BoxCollider2D::WorldShape() const {
    const Transform& t = transform();
    const glm::vec3 s = t.lossyScale();
    return Shape2D::Box(WorldCentre(), size * 0.5f * glm::vec2(s.x, s.y), t.rotationZ());
}

}  // namespace pg
