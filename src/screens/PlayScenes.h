#pragma once
// The pause of a running level and the level's back key, on the in-level
// canvas. The pause button freezes the game (time scale 0), silences music
// and effects and opens the pause panel. The back key answers for whatever
// is on top: the pause panel resumes, an end panel goes back, and during
// play it pauses.
#include <cstdint>

#include "gamebase/Flags.h"
#include "levelplay/GameManagerBehavior.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace pg {

// CheckPaused() comes from PauseFlag.
class PlayScenes : public Behaviour, public PauseFlag {
  public:
    Ref<Button> btn_Pause;
    Ref<GameObject> Player_Ingame;  // found by name when the data leaves it empty
    Ref<GameObject> panel_Pause;

    void Fields(FieldVisitor& v) override {
        v("btn_Pause", btn_Pause);
        v("Player_Ingame", Player_Ingame);
        v("panel_Pause", panel_Pause);
    }
    void Methods(MethodTable& m) override {
        m.Add("PauseGame", &PlayScenes::PauseGame);
        m.Add("UpLevel", &PlayScenes::UpLevel);
        m.Add("ChangeStype", &PlayScenes::ChangeStype);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

    void PauseGame();
    void UpLevel();
    void ChangeStype();
    // What the back key does in the level now.
    void OnBackKey();

  private:
    Ref<GameManagerBehavior> gameManager;  // found when created
};

}  // namespace pg
