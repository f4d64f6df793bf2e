#pragma once
// The sparkle of a collected coin. Its animation ends with the event
// "Destroy", which hands the effect back to the pool.
#include "platform/core/Behaviour.h"

namespace pg {

class CoinCollectDestroy : public Behaviour {
  public:
    void Methods(MethodTable& m) override;

    // Recycles its own object, then waits for the next frame.
    Routine Destroy();

  private:
    void OnAnimationEnd();  // the animation event "Destroy"
};

}  // namespace pg
