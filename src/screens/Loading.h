#pragma once
// The loading scene: a second after it starts it opens the scene whose
// build index is saved as "ScenesIDLoad". It never opens itself, nor an index
// that is not in the build: either would leave the player on this screen for
// good, so those go to the level map.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace pg {

class Loading : public Behaviour {
  public:
    void Start() override;

    // The build index the scene goes on to from `ownIndex` for a saved
    // `wanted`: `wanted` when it names another scene of the build, else the
    // map's; -1 when neither is built.
    static int Destination(int wanted, int ownIndex);

  private:
    Routine LoadSaved();
};

}  // namespace pg
