#pragma once
// The one object that outlives every scene load and remembers the current
// GameState. The first instance keeps itself; any later one (a scene that
// also holds it) removes its own object, so the state carried so far stays.
#include "levelplay/GameState.h"
#include "platform/core/Behaviour.h"

namespace pg {

class TrackingSceneController : public Behaviour {
  public:
    // A checked handle: it reads empty once the instance is gone.
    static Ref<TrackingSceneController>& THIS();
    static TrackingSceneController* Instance() { return THIS().Get(); }
    // The state, or HomeScene while there is no tracker (a scene opened on
    // its own in a tool or test).
    static GameState Current() { return THIS() ? THIS()->gameState : GameState::HomeScene; }

    GameState gameState = GameState::HomeScene;

    void Fields(FieldVisitor& v) override { v("gameState", gameState); }
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace pg
