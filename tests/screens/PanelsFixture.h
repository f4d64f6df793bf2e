#pragma once
// A real level (Level1, with the HUD every level shares) played through the
// engine, for the tests of its panels: the victory and defeat boards, the
// continue, the pause and the level's back key. The screens these panels
// lead to ("Map_Level", "Main") are stand-ins when the game has none yet.
// Advert requests are recorded; a test plays the mediator's part.
#include <string>
#include <vector>

#include "gamebase/SceneNames.h"
#include "levelplay/GameFixture.h"
#include "platform/app/Frame.h"
#include "platform/core/Assets.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/Defeat.h"
#include "screens/PanelAds.h"
#include "screens/PauseInGame.h"
#include "screens/PlayScenes.h"
#include "screens/Victory.h"

namespace pg::test {

struct PanelsFixture : GameFixture {
    std::vector<std::string> adRequests;

    void SetUp() override {
        GameFixture::SetUp();
        auto roots = Assets::Roots();
        roots.push_back(PG_TEST_DIR "/screens/fixtures/panels");
        Assets::SetRoots(roots);
        for (const char* scene : {SceneNames::Map_Level, SceneNames::Main})
            if (engine.scenes.BuildIndexOf(scene) < 0) engine.scenes.buildScenes.push_back(scene);
        // The panels' requests are recorded here and the mediator's reward
        // is played by RewardAdvert; the mediator's own work has its tests.
        engine.Get<PanelAds>().requester = [this](const std::string& what) {
            adRequests.push_back(what);
        };
        engine.Get<PanelAds>().toMediator = false;
    }

    // Opens Level1 in a mode and lets its first frames run.
    GameManagerBehavior* Play(GameState state = GameState::AdventureScene,
                              const std::string& scene = "Level1") {
        GameManagerBehavior* gm = OpenLevel(state, scene);
        Step();
        Step();
        return gm;
    }

    // One frame with the given input.
    void StepWith(const std::vector<InputEvent>& events, double dt = 1.0 / 60) {
        RunFrame(engine, dt, events);
    }
    void BackKey() { StepWith({InputEvent::BackDown(), InputEvent::BackUp()}); }
    // A finger press and release on the centre of a button, as a player taps it.
    void Tap(const GameObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name << " is not shown";
        const auto* rect = button->GetComponent<RectTransform>();
        const ScreenState& s = CurrentScreen();
        const Viewport vp = s.GameViewport();
        const glm::vec2 at = rect->CanvasRect().centre() * s.CanvasScale() + glm::vec2(vp.x, vp.y);
        StepWith({InputEvent::PointerDown(at)});
        StepWith({InputEvent::PointerUp(at)});
    }

    // A panel opens a second of game time after the outcome; with the
    // finger lifted the game runs at half speed.
    void WaitFor(const std::string& panel) {
        for (int i = 0; i < 300 && !Shown(panel); ++i) Step();
    }
    // The level's outcome with these figures, and its panel a second later.
    void Win(int score, int seconds, int coins = 0) {
        Manager()->SetScore(score);
        Manager()->SetTIME(seconds);
        GameManagerBehavior::CoinsEarn() = coins;
        Manager()->Victory();
        WaitFor("/Canvas_InGame/Panel_Victory");
        ASSERT_TRUE(Shown("/Canvas_InGame/Panel_Victory"));
    }
    void Lose(int score, int seconds) {
        Manager()->SetScore(score);
        Manager()->SetTIME(seconds);
        if (GameObject* ship = Obj("/Player_ingame")) ship->SetActive(false);
        Manager()->Defeat();
        WaitFor("/Canvas_InGame/Panel_Defeat");
        ASSERT_TRUE(Shown("/Canvas_InGame/Panel_Defeat"));
    }
    // Frames until the roll-up has long finished.
    void RollUp(int frames = 400) {
        for (int i = 0; i < frames; ++i) Step();
    }

    Victory* TheVictory() const {
        return Obj("/Canvas_InGame/Panel_Victory")->GetComponent<Victory>();
    }
    Defeat* TheDefeat() const { return Obj("/Canvas_InGame/Panel_Defeat")->GetComponent<Defeat>(); }
    std::string V(const std::string& row) const {
        return Label("/Canvas_InGame/Panel_Victory/Board/" + row)->text;
    }
    std::string D(const std::string& row) const {
        return Label("/Canvas_InGame/Panel_Defeat/Board/" + row)->text;
    }
    // The scene that is active once the frame's pending load is made.
    std::string SceneAfterFrame() {
        Step();
        return engine.scenes.Active().name;
    }
    int Requests(const std::string& what) const {
        int n = 0;
        for (const auto& r : adRequests) n += r == what;
        return n;
    }
    // The mediator's reward dispatch for the defeat continue: the callback
    // of the first active defeat panel while its flag is set.
    void RewardAdvert() {
        if (Defeat::isTakeHeath() == 0) return;
        for (const auto& o : engine.Objects())
            if (!o->IsDestroyed() && !o->IsTemplate() && o->activeInHierarchy())
                if (auto* d = o->GetComponent<Defeat>()) {
                    d->CallBackAfterWatchDovelAds();
                    return;
                }
    }
};

}  // namespace pg::test
