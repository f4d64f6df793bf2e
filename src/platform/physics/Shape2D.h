#pragma once
// A collider's shape in world space, with the exact overlap tests the trigger
// system uses. Touching counts as overlapping, so a shape resting exactly on
// another's edge is in contact.
#include <cstdint>
#include <glm/glm.hpp>

namespace pg {

struct Shape2D {
    enum class Kind : uint8_t { Circle, Box };

    Kind kind = Kind::Circle;
    glm::vec2 centre{0, 0};
    float radius = 0;          // circles
    glm::vec2 halfSize{0, 0};  // boxes, along their own axes
    glm::vec2 axisX{1, 0};     // boxes: unit axes in world space
    glm::vec2 axisY{0, 1};
    glm::vec2 min{0, 0}, max{0, 0};  // world bounds

    static Shape2D Circle(glm::vec2 centre, float radius);
    // A box of the given half size turned by an angle in degrees.
    static Shape2D Box(glm::vec2 centre, glm::vec2 halfSize, float degrees);

    bool Contains(glm::vec2 point) const;
};

inline bool BoundsOverlap(const Shape2D& a, const Shape2D& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}
bool Overlap(const Shape2D& a, const Shape2D& b);

}  // namespace pg
