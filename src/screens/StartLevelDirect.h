#pragma once
// Stands in for the screens before play while they are missing: on its first
// frame it puts the tracker into adventure mode and opens a level, as the
// panel before a level does once it exists.
#include <string>

#include "platform/core/Behaviour.h"

namespace pg {

class StartLevelDirect : public Behaviour {
  public:
    std::string scene = "Level1";

    void Fields(FieldVisitor& v) override { v("scene", scene); }
    // In Start, so the tracker of this scene has woken and kept itself.
    void Start() override;
};

}  // namespace pg
