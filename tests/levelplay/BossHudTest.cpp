// The boss in the HUD: the warning comes with its sound when the turn that
// brings a boss is next, and for no other turn; while the boss is in play
// its bar of its own follows its health and the small bar over its head is
// hidden; the bar goes with the boss.
#include <gtest/gtest.h>

#include "levelplay/BossHud.h"
#include "levelplay/FireFixture.h"
#include "levelplay/HealthBar.h"
#include "platform/core/Pool.h"
#include "platform/render/SpriteRenderer.h"

namespace pg::test {
namespace {

// Two turns, the second bringing the hen; the turns never start here (the
// test moves the wave counter as the sequencer would).
constexpr const char* kLevel = R"(
    {"name": "GameManager", "components": [{"type": "GameManagerBehavior", "scenesValue": 7}]},
    {"template": "hud_ingame"},
    {"name": "LevelManager", "components": [{"type": "LevelManager", "Level": ["/Turns/T1", "/Turns/T2"]}]},
    {"name": "Turns", "children": [
        {"name": "T1", "active": false, "children": [
            {"name": "S", "components": [{"type": "SpawnChicken",
                "waves": {"enemyPrefab": ["@chicken_white"], "numberWave": [1]}}]}]},
        {"name": "T2", "active": false, "children": [
            {"name": "S", "components": [{"type": "SpawnChicken",
                "waves": {"enemyPrefab": ["@chicken_white", "@boss_hen"], "numberWave": [1, 1]}}]}]}]})";

struct BossInTheHud : FireFixture {
    BossHud* hud = nullptr;
    void SetUp() override {
        FireFixture::SetUp();
        Boot();
        TrackingSceneController::THIS()->gameState = GameState::AdventureScene;
        Add(kLevel);
        Frame();
        hud = Obj("/Canvas_InGame/BossHud")->GetComponent<BossHud>();
        ASSERT_NE(hud, nullptr);
    }
    int Warnings() const {
        int n = 0;
        for (const auto& r : device.Played()) n += r.clip == "BossWarning";
        return n;
    }
};

TEST_F(BossInTheHud, TheWarningComesWhenTheBossTurnIsNext) {
    EXPECT_FALSE(hud->BossTurn(0));
    EXPECT_TRUE(hud->BossTurn(1));
    Play(0.5);
    EXPECT_FALSE(Shown("/Canvas_InGame/BossHud/Warning")) << "the first turn has no boss";
    EXPECT_EQ(Warnings(), 0);

    Manager()->SetWave(1);  // the first turn cleared: the boss's turn is next
    Frame();
    EXPECT_TRUE(Shown("/Canvas_InGame/BossHud/Warning"));
    EXPECT_EQ(Warnings(), 1);
    Play(1.0);
    EXPECT_TRUE(Shown("/Canvas_InGame/BossHud/Warning")) << "long enough to read";
    Play(2.0);
    EXPECT_FALSE(Shown("/Canvas_InGame/BossHud/Warning"));
    EXPECT_EQ(Warnings(), 1) << "once";
}

TEST_F(BossInTheHud, ItsBarFollowsTheBossHealthInPlaceOfTheOneOverItsHead) {
    EXPECT_FALSE(Shown("/Canvas_InGame/BossHud/Bar")) << "no boss, no bar";
    GameObject* boss = Spawn(Template("boss_hen"), {0, 3, 0});
    Frame();
    Frame();
    HealthBar* hb = HealthBar::instance().Get();
    ASSERT_NE(hb, nullptr);
    ASSERT_GT(hb->maxHealth, 0);
    EXPECT_TRUE(Shown("/Canvas_InGame/BossHud/Bar"));
    auto* fill = Obj("/Canvas_InGame/BossHud/Bar/Back/Fill")->GetComponent<RectTransform>();
    const float full = fill->sizeDelta.x;
    EXPECT_GT(full, 400) << "a bar a glance reads";
    for (const char* own : {"HealthBack", "HealthBar/Fill"}) {
        const SpriteRenderer* s =
            boss->transform.Find(own)->gameObject()->GetComponent<SpriteRenderer>();
        EXPECT_EQ(s->look.value.rgba.a, 0) << own << " is not drawn";
    }

    hb->currentHealth = hb->maxHealth / 4;
    Frame();
    EXPECT_NEAR(fill->sizeDelta.x, full / 4, 1);
    hb->currentHealth = 0;
    Frame();
    EXPECT_NEAR(fill->sizeDelta.x, 0, 1e-3);

    // The HUD's panels are drawn before it: it stays away while one is up.
    Obj("/Canvas_InGame/Panel_Pause")->SetActive(true);
    Frame();
    EXPECT_FALSE(Shown("/Canvas_InGame/BossHud/Bar")) << "not over the pause panel";
    Obj("/Canvas_InGame/Panel_Pause")->SetActive(false);
    Frame();
    EXPECT_TRUE(Shown("/Canvas_InGame/BossHud/Bar"));

    Recycle(boss);
    Frame();
    EXPECT_FALSE(Shown("/Canvas_InGame/BossHud/Bar")) << "the bar goes with the boss";
}

}  // namespace
}  // namespace pg::test
