#pragma once
// Makes an end panel's dim a solid dark cover instead of a veil over the
// play: blended over the whole screen, the veil cost as much as the world it
// dimmed, and an end panel took twice a level's time to draw. Solid, it
// hides the viewport, so the world and the HUD below it are not drawn at
// all. It lays a look tint (never a field) on its parent's image while it is
// enabled: `tint` multiplies the image's colour, alpha included, so a tint
// whose alpha lifts the image's to 1 or more makes it opaque.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace pg {

class SolidDim : public Behaviour {
  public:
    glm::vec4 tint{1, 1, 1, 1.5f};

    void Fields(FieldVisitor& v) override { v("tint", tint); }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace pg
