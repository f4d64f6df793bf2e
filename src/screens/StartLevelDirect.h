#pragma once
// Opens the game's first screen: on its first frame it puts the tracker
// into a mode and opens a scene (the home screen, in the home mode).
#include <string>

#include "levelplay/GameState.h"
#include "platform/core/Behaviour.h"

namespace pg {

class StartLevelDirect : public Behaviour {
  public:
    std::string scene = "Level1";
    GameState gameState = GameState::AdventureScene;

    void Fields(FieldVisitor& v) override {
        v("scene", scene);
        v("gameState", gameState);
    }
    // In Start, so the tracker of this scene has woken and kept itself.
    void Start() override;
};

}  // namespace pg
