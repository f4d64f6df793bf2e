#pragma once
// Draws a sibling's sprite at another place in the drawing order: a mine
// laid under the ship must show above it. It sits on a cosmetic child next
// to the hazard's "Body" with a sprite of its own, and stands in for the
// body's sprite (hidden by a look tint, never a field), copying its picture,
// size, colour and scale every frame so the fuse's pulses still show. Play
// only ever sees the body, with its own drawing order unchanged.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class SpriteRenderer;

class DrawAbove : public Behaviour {
  public:
    std::string body = "Body";  // the sibling whose sprite this one draws

    void Fields(FieldVisitor& v) override { v("body", body); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Copy();

    Unshared<Ref<SpriteRenderer>> shown;
    Unshared<Ref<SpriteRenderer>> look;
};

}  // namespace pg
