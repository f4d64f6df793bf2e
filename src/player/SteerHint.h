#pragma once
// The first flight's lesson in steering: a hand presses on the ship and
// drags a ghost of it from side to side, with a word below, until the
// player first takes the ship; then it is gone for the rest of the level.
// It sits on a cosmetic object of the scene and only reads the ship's place
// and the pointer's capture.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class GameManagerBehavior;

class SteerHint : public Behaviour {
  public:
    Ref<GameObject> hand;   // follows the ghost, a little below its centre
    Ref<GameObject> ghost;  // the ship's outline, swung from side to side
    Ref<GameObject> label;  // the word under the ship
    float swing = 1.4f;     // world units either side of the ship
    float period = 2.4f;    // real seconds for one swing there and back

    void Fields(FieldVisitor& v) override {
        v("hand", hand);
        v("ghost", ghost);
        v("label", label);
        v("swing", swing);
        v("period", period);
    }
    void Start() override;
    void Update() override;

    // The ship has been taken: the hint is gone for good.
    bool Learned() const { return learned.value; }

  private:
    void Show(bool on);  // every part of the hint

    Unshared<Ref<GameObject>> ship;
    Unshared<Ref<GameManagerBehavior>> gameManager;
    Unshared<float> clock;
    Unshared<bool> learned;
};

}  // namespace pg
