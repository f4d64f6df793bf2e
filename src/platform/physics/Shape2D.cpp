/*
 * Builds circles and turned boxes with their world bounds, and tests them against points and each
 * other. Overlap first rejects pairs by their bounds, then picks the exact test by kind; BoxBox
 * relies on that rejection having run. The tests also rely on what the builders set up:
 * non-negative sizes and box axes that are unit length and perpendicular.
 */
#include "platform/physics/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace pg {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Extent of a box projected on a unit axis, from its centre.
float Reach(const Shape2D& b, glm::vec2 axis) {
    // The absolute values pick the corner farthest along the axis: an unturned box of half size
    // {2, 1} reaches about 2.12 along a 45 degree axis.
    return b.halfSize.x * std::abs(glm::dot(b.axisX, axis)) +
           b.halfSize.y * std::abs(glm::dot(b.axisY, axis));
}

bool CircleCircle(const Shape2D& a, const Shape2D& b) {
    const glm::vec2 d = b.centre - a.centre;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool CircleBox(const Shape2D& c, const Shape2D& b) {
    // The circle's centre in the box's frame, then the nearest point of the box.
    const glm::vec2 d = c.centre - b.centre;
    const glm::vec2 local{glm::dot(d, b.axisX), glm::dot(d, b.axisY)};
    // A centre inside the box clamps to itself, so the gap is zero and the shapes overlap.
    const glm::vec2 nearest = glm::clamp(local, -b.halfSize, b.halfSize);
    const glm::vec2 gap = local - nearest;
    return glm::dot(gap, gap) <= c.radius * c.radius;
}

bool BoxBox(const Shape2D& a, const Shape2D& b) {
    // Unturned boxes are their bounds, which were already tested.
    if (a.axisX == glm::vec2{1, 0} && b.axisX == glm::vec2{1, 0}) return true;
    const glm::vec2 d = b.centre - a.centre;
    const glm::vec2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
    // Two boxes are apart exactly when one of their four edge directions shows a gap between their
    // projections.
    for (const glm::vec2& n : axes)
        if (std::abs(glm::dot(d, n)) > Reach(a, n) + Reach(b, n)) return false;
    return true;
}

}  // namespace

Shape2D Shape2D::Circle(glm::vec2 centre, float radius) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.centre = centre;
    s.radius = std::abs(radius);
    s.min = centre - glm::vec2(s.radius);
    s.max = centre + glm::vec2(s.radius);
    return s;
}

Shape2D Shape2D::Box(glm::vec2 centre, glm::vec2 halfSize, float degrees) {
    Shape2D s;
    s.kind = Kind::Box;
    s.centre = centre;
    s.halfSize = glm::abs(halfSize);
    // Whole turns become 0 and keep the exact default axes that BoxBox's shortcut compares with;
    // cos and sin of 360 degrees could miss them by rounding.
    const float turn = std::fmod(degrees, 360.0f);
    if (turn != 0) {
        const float a = turn * kDegToRad;
        const float c = std::cos(a), si = std::sin(a);
        s.axisX = {c, si};
        s.axisY = {-si, c};
    }
    const glm::vec2 reach{s.halfSize.x * std::abs(s.axisX.x) + s.halfSize.y * std::abs(s.axisY.x),
                          s.halfSize.x * std::abs(s.axisX.y) + s.halfSize.y * std::abs(s.axisY.y)};
    s.min = centre - reach;
    s.max = centre + reach;
    return s;
}

bool Shape2D::Contains(glm::vec2 p) const {
    const glm::vec2 d = p - centre;
    if (kind == Kind::Circle) return glm::dot(d, d) <= radius * radius;
    return std::abs(glm::dot(d, axisX)) <= halfSize.x && std::abs(glm::dot(d, axisY)) <= halfSize.y;
}

bool Overlap(const Shape2D& a, const Shape2D& b) {
    if (!BoundsOverlap(a, b)) return false;
    if (a.kind == Shape2D::Kind::Circle) {
        return b.kind == Shape2D::Kind::Circle ? CircleCircle(a, b) : CircleBox(a, b);
    }
    return b.kind == Shape2D::Kind::Circle ? CircleBox(b, a) : BoxBox(a, b);
}

}  // namespace pg
