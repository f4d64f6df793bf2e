#pragma once
// Keeps its object snapped to a square grid of cell_size in x and y; z is
// left alone. Used to line decorations up in scene data.
#include "platform/core/Behaviour.h"

namespace pg {

class EditorGrid : public Behaviour {
  public:
    float cell_size = 0.2f;

    void Fields(FieldVisitor& v) override { v("cell_size", cell_size); }
    void Start() override;
    void Update() override;

    // The multiple of `cell` nearest to `value`; a value halfway between two
    // multiples goes to the even one.
    static float Snap(float value, float cell);

  private:
    float x = 0, y = 0, z = 0;  // the snapped position of the last frame
};

}  // namespace pg
