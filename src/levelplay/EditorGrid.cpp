#include "levelplay/EditorGrid.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace pg {

namespace {
// Halves to even whatever the floating-point rounding mode is set to.
float RoundHalfEven(float q) {
    if (std::fabs(q - std::trunc(q)) == 0.5f) return 2.0f * std::round(q / 2.0f);
    return std::round(q);
}
}  // namespace

float EditorGrid::Snap(float value, float cell) {
    return RoundHalfEven(value / cell) * cell;
}

void EditorGrid::Start() {
    x = y = z = 0;
}

void EditorGrid::Update() {
    if (!(cell_size > 0)) return;  // no grid to snap to; never write NaN into the position
    const glm::vec3 p = transform().position();
    x = Snap(p.x, cell_size);
    y = Snap(p.y, cell_size);
    z = p.z;
    transform().SetPosition(x, y, z);
}

}  // namespace pg
