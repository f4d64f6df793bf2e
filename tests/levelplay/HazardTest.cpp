// Every hazard of the enemy fire against the ship: the shield takes exactly
// one hit from each kind and the next one destroys the ship, with the level
// lost, the explosion at the ship and a death sound; a hit once the level is
// over, or a touch of anything but the ship, does nothing.
#include <gtest/gtest.h>

#include <string>

#include "gamebase/SaveKeys.h"
#include "levelplay/BulletDuoiPlayer.h"
#include "levelplay/BulletEnemy.h"
#include "levelplay/EffectTNT.h"
#include "levelplay/FireFixture.h"
#include "levelplay/ShipHit.h"
#include "platform/services/Handheld.h"
#include "player/Player.h"
#include "screens/UnhideChickenMain.h"

namespace pg::test {
namespace {

// A level with its state and the game's ship at (0, -3), whose shield the
// health booster bought before play raises.
constexpr const char* kLevel = R"(
    {"name": "GameManager", "components": [{"type": "GameManagerBehavior", "scenesValue": 7}]},
    {"template": "player_ship"})";

// Decides how Launch sets a hazard going, and which checks on the hazard itself apply afterwards.
enum class Kind { Straight, Homing, Blast };

struct HazardCase {
    const char* name;
    const char* tmpl;
    Kind kind;
    ShipHit::Cause cause;  // what the defeat names
};

class Hazard : public FireFixture, public ::testing::WithParamInterface<HazardCase> {
  protected:
    GameObject* ship = nullptr;
    Player* player = nullptr;
    GameManagerBehavior* gm = nullptr;

    void SetUp() override {
        FireFixture::SetUp();
        UnhideChickenMain::CheckVibrate() = 1;
        Boot();
        Saved::SetInt(SaveKeys::BoughtItem, 3);
        Add(kLevel);
        Frame();
        ship = Obj("/Player_ingame/Player");
        player = ship->GetComponent<Player>();
        gm = Manager();
        ASSERT_TRUE(player->saveZone);
        ASSERT_TRUE(Obj("/Player_ingame/Player/SaveZone")->activeSelf());
    }
    int Vibrations() { return engine.Get<Handheld>().vibrations; }

    // Sends one hazard of the case's kind at the ship.
    GameObject* Launch(glm::vec3 from) {
        const HazardCase& c = GetParam();
        const glm::vec3 at = ship->transform.position();
        switch (c.kind) {
            case Kind::Straight: {
                GameObject* g = Spawn(Template(c.tmpl), from);
                auto* b = g->GetComponent<BulletEnemy>();
                b->speed = 3;
                b->startPosition = from;
                b->targetPosition = {from.x, from.y - 10.5f, from.z};
                return g;
            }
            case Kind::Homing:
                // At the ship's own depth: it chases in space, and this test
                // is about the hit, not the time the chase takes.
                return Spawn(Template(c.tmpl), {from.x, from.y, at.z});
            case Kind::Blast: {
                GameObject* g = Spawn(Template(c.tmpl), {from.x, at.y, 0});
                g->GetComponent<EffectTNT>()->Play();
                return g;
            }
        }
        return nullptr;
    }
    GameObject* LaunchAtShip() {
        const glm::vec3 at = ship->transform.position();
        return Launch({at.x, at.y + 0.8f, 1});
    }
    bool ShipAlive() const { return Obj("/Player_ingame")->activeInHierarchy(); }
    int DeathClips() const {
        int n = 0;
        for (const auto& r : device.Played()) n += r.clip.rfind("PlayerDie", 0) == 0;
        return n;
    }
};

TEST_P(Hazard, TheShieldTakesOneHitAndTheNextDestroysTheShip) {
    const HazardCase& c = GetParam();
    GameObject* first = LaunchAtShip();
    Play(0.6);
    EXPECT_FALSE(player->saveZone);
    EXPECT_FALSE(Obj("/Player_ingame/Player/SaveZone")->activeSelf()) << "shield picture hidden";
    EXPECT_TRUE(ShipAlive());
    EXPECT_FALSE(gm->gameOver);
    EXPECT_TRUE(SpawnedFrom("fx_ship_explosion").empty());
    EXPECT_EQ(DeathClips(), 0);
    EXPECT_EQ(ShipHit::LastCause(), ShipHit::Cause::None) << "a shielded hit is no cause of loss";
    EXPECT_EQ(Vibrations(), 1) << "the shielded hit is felt too";
    if (c.kind != Kind::Blast) {
        EXPECT_FALSE(first->activeInHierarchy()) << "the hit used it up";
    }

    const glm::vec3 at = ship->transform.position();
    GameObject* second = LaunchAtShip();
    Play(0.25);  // within the death clip's half second
    EXPECT_FALSE(ShipAlive());
    EXPECT_TRUE(gm->gameOver) << "the level is lost";
    EXPECT_EQ(ShipHit::LastCause(), c.cause);
    const auto fx = SpawnedFrom("fx_ship_explosion");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_NEAR(fx[0]->transform.position().x, at.x, 1e-5);
    EXPECT_NEAR(fx[0]->transform.position().y, at.y, 1e-5);
    EXPECT_EQ(DeathClips(), 1);
    EXPECT_EQ(Vibrations(), 2);
    int dying = 0;
    for (const auto& v : device.Voices()) dying += v.clip.rfind("PlayerDie", 0) == 0;
    EXPECT_EQ(dying, 1) << "the death sound is heard, not cut by the ship going off";
    int music = 0;
    for (const auto& v : device.Voices()) music += v.clip.rfind("music_", 0) == 0;
    EXPECT_EQ(music, 0) << "the music stops with the defeat";
    if (c.kind != Kind::Blast) {
        EXPECT_FALSE(second->activeInHierarchy());
    }
}

TEST_P(Hazard, DoesNothingOnceTheLevelIsOver) {
    gm->gameOver = true;
    GameObject* h = LaunchAtShip();
    // Longer than the 0.25 s in which the shield test demands a hit, so a hit that still counted
    // would show here.
    Play(0.3);
    EXPECT_TRUE(player->saveZone) << "the shield is not spent on a finished level";
    EXPECT_TRUE(ShipAlive());
    EXPECT_TRUE(h->activeInHierarchy()) << "nor is the hazard";
    EXPECT_EQ(Vibrations(), 0);
}

TEST_P(Hazard, ShakesTheDeviceOnlyWithVibrationOn) {
    UnhideChickenMain::CheckVibrate() = 0;
    LaunchAtShip();
    Play(0.6);
    ASSERT_FALSE(player->saveZone);
    EXPECT_EQ(Vibrations(), 0);
}

TEST_P(Hazard, PassesThroughWhatIsNotTheShip) {
    // Beyond the blast's reach of the ship (radius 2).
    Add(R"({"name": "Chicken", "tag": "enemy", "position": [3, -3, 0],
            "components": [{"type": "CircleCollider2D", "radius": 0.5}]})");
    // Aimed at the chicken, away from the ship.
    GameObject* h = Launch({3, -2.2f, 1});
    Play(0.3);
    EXPECT_TRUE(player->saveZone);
    EXPECT_TRUE(ShipAlive());
    EXPECT_TRUE(Obj("/Chicken")->activeInHierarchy());
    // Only straight bullets are required to survive; the other kinds just have to leave ship and
    // chicken alone.
    if (GetParam().kind == Kind::Straight) {
        EXPECT_TRUE(h->activeInHierarchy());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Hazard,
    ::testing::Values(
        HazardCase{"Egg", "egg_white", Kind::Straight, ShipHit::Cause::Egg},
        HazardCase{"EnemyBullet", "bullet_enemy", Kind::Straight, ShipHit::Cause::Shot},
        HazardCase{"BossBullet", "bullet_boss", Kind::Straight, ShipHit::Cause::Shot},
        HazardCase{"HomingBullet", "bullet_homing", Kind::Homing, ShipHit::Cause::Seeker},
        HazardCase{"Blast", "blast", Kind::Blast, ShipHit::Cause::Mine}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace pg::test
