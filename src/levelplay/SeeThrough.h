#pragma once
// Draws its parent's image fainter than its colour says, through a look
// tint (never a field, so play and recordings do not see it): the HUD's top
// strip, so what flies under it stays in sight. It belongs on a cosmetic
// child.
#include "platform/core/Behaviour.h"

namespace pg {

class SeeThrough : public Behaviour {
  public:
    float alpha = 0.45f;  // share of the parent's own opacity

    void Fields(FieldVisitor& v) override { v("alpha", alpha); }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace pg
