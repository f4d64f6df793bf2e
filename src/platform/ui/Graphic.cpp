#include "platform/ui/Graphic.h"

#include <cmath>

namespace pg {

DrawQuad UiDrawContext::Quad(const UiXform& xf, const UiRect& box) const {
    DrawQuad q;
    q.centre = ToPixels(xf.Apply(box.centre()));
    q.size = box.size() * glm::vec2(glm::length(xf.axisX), glm::length(xf.axisY)) * scale;
    glm::vec2 ax = xf.axisX;
    // A mirrored mapping (one negative scale) is a flip, then a rotation.
    if (xf.axisX.x * xf.axisY.y - xf.axisY.x * xf.axisX.y < 0) {
        q.flipX = true;
        ax = -ax;
    }
    if (ax.y != 0 || ax.x < 0) q.angle = std::atan2(ax.y, ax.x) * 180.0f / 3.14159265358979f;
    return q;
}

}  // namespace pg
