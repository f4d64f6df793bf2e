// What the HUD draws in place of what play writes: under the victory panel
// the ship is not drawn (play has stopped, and the ship, its flame and the
// lift hint showed through the panel's dim), and the wave banner shows
// through stand-ins laid out as a centred pair. What play sees is left
// alone.
#include <gtest/gtest.h>

#include "levelplay/FireFixture.h"
#include "levelplay/ShipVeil.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pg::test {
namespace {

constexpr const char* kLevel = R"(
    {"name": "GameManager", "components": [{"type": "GameManagerBehavior", "scenesValue": 7,
        "panel_Victory": "/Canvas_InGame/Panel_Victory", "PauseBtn": "/Canvas_InGame/PauseBtn"}]},
    {"template": "hud_ingame"},
    {"template": "player_ship"})";

using ShipUnderThePanel = FireFixture;

TEST_F(ShipUnderThePanel, TheShipItsFlameAndTheHintAreNotDrawnWhileTheVictoryPanelIsUp) {
    Boot();
    TrackingSceneController::THIS()->gameState = GameState::AdventureScene;
    Add(kLevel);
    Frame();
    GameObject* ship = Obj("/Player_ingame");
    Obj("/Player_ingame/Player/PauseObj")->SetActive(true);  // the finger is lifted
    Play(0.5);
    auto looks = [&] {
        std::vector<float> out;
        std::vector<SpriteRenderer*> sprites;
        std::vector<ParticleSystem*> flames;
        std::vector<Text*> words;
        ship->GetComponentsInChildren(sprites);
        ship->GetComponentsInChildren(flames);
        ship->GetComponentsInChildren(words);
        for (auto* s : sprites) out.push_back(s->look.value.rgba.a);
        for (auto* p : flames) out.push_back(p->look.value.rgba.a);
        for (auto* t : words) out.push_back(t->look.value.rgba.a);
        return out;
    };
    const std::vector<float> before = looks();
    ASSERT_GE(before.size(), 3u) << "the ship, its flame and the hint's word";
    for (float a : before) EXPECT_EQ(a, 1);

    Manager()->Victory();
    Play(1.2);
    ASSERT_TRUE(Shown("/Canvas_InGame/Panel_Victory"));
    for (float a : looks()) EXPECT_EQ(a, 0);
    EXPECT_TRUE(ship->activeInHierarchy()) << "play's ship is as it was";

    Obj("/Canvas_InGame/Panel_Victory")->SetActive(false);
    Frame();
    for (float a : looks()) EXPECT_EQ(a, 1) << "its own look again once the panel goes";
}

TEST_F(ShipUnderThePanel, TheWaveBannerShowsThroughItsStandInsOnly) {
    Boot();
    TrackingSceneController::THIS()->gameState = GameState::AdventureScene;
    Add(R"({"name": "GameManager", "components": [{"type": "GameManagerBehavior", "scenesValue": 7,
              "waveLabel": "/Canvas_InGame/WaveLabel:Text", "waveMax": "/Canvas_InGame/WaveMax:Text",
              "finalwave": "/Canvas_InGame/FinalWave:Text"}]},
           {"template": "hud_ingame"})");
    Frame();
    GameManagerBehavior* gm = Manager();
    gm->SetMaxWave(3);
    gm->SetWave(1);
    Frame();
    const Text* label = Label("/Canvas_InGame/WaveLabel");
    const Text* max = Label("/Canvas_InGame/WaveMax");
    const Text* wave = Label("/Canvas_InGame/WaveRow/Wave");
    const Text* of = Label("/Canvas_InGame/WaveRow/Max");
    ASSERT_TRUE(label->gameObject()->activeInHierarchy()) << "play shows its banner";
    EXPECT_EQ(label->look.value.rgba.a, 0) << "drawn by its stand-in instead";
    EXPECT_EQ(max->look.value.rgba.a, 0);
    EXPECT_EQ(wave->text, "WAVE 2");
    EXPECT_EQ(of->text, "/3");
    EXPECT_EQ(wave->look.value.rgba.a, 1);
    EXPECT_EQ(of->look.value.rgba.a, 1);
    // The pair meets at one point, right of the middle by half the difference
    // of their widths.
    const auto* wr = wave->gameObject()->GetComponent<RectTransform>();
    const auto* mr = of->gameObject()->GetComponent<RectTransform>();
    EXPECT_GT(wr->anchoredPosition.x, 0);
    EXPECT_NEAR(mr->anchoredPosition.x - wr->anchoredPosition.x, 14, 1e-3);

    Obj("/Canvas_InGame/Panel_Pause")->SetActive(true);
    Frame();
    EXPECT_EQ(wave->look.value.rgba.a, 0) << "not over the pause panel that covered the label";
    Obj("/Canvas_InGame/Panel_Pause")->SetActive(false);
    Frame();
    EXPECT_EQ(wave->look.value.rgba.a, 1);

    Play(2.2);  // the banner hides again
    EXPECT_FALSE(label->gameObject()->activeInHierarchy());
    EXPECT_EQ(wave->look.value.rgba.a, 0);
    EXPECT_EQ(of->look.value.rgba.a, 0);
}

}  // namespace
}  // namespace pg::test
