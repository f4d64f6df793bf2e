#pragma once
// A falling pick-up (its flight is the level's FallingItem) that acts on
// the ship that touches it by valueItem: 0..2 mount a gun style, 3 raises
// the gun level, 4 starts power mode; other values only show the pick-up.
#include "levelplay/FallingItem.h"

namespace pg {

class MoveItem : public FallingItem {
  public:
    int valueItem = 0;

    void Fields(FieldVisitor& v) override {
        v("startPosition", startPosition);
        v("targetPosition", targetPosition);
        v("distance", distance);
        v("startTime", startTime);
        v("speed", speed);
        v("valueItem", valueItem);
        v("EF_TakeItem", EF_TakeItem);
    }
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace pg
