// The ship driven through the engine on a fixture level: gun style and level
// from items it catches, power mode, the one-hit shield as hazards use it,
// the half speed while the finger is lifted, the drag, and the lucky shower.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ShipFixture.h"
#include "levelplay/BulletEnemy.h"
#include "platform/anim/Animator.h"
#include "platform/core/Pool.h"
#include "platform/physics/CircleCollider2D.h"
#include "player/SteerHint.h"

namespace pg::test {
namespace {

using TheShip = ShipFixture;

std::string PowerLabel(GameManagerBehavior* level) {
    return level->powerText ? level->powerText->text : "";
}

// --- gun style and level ----------------------------------------------------

struct Pickup {
    const char* item;
    int style;     // mounted style after it
    int valuegun;  // what the guns fire at
};

TEST_F(TheShip, ItemsMountStylesAndRaiseTheLevel) {
    Open();
    // The scene starts on style 0 at level 1, agreeing with the counter.
    ASSERT_EQ(Ship()->numberStypeLast, 0);
    ASSERT_EQ(Ship()->valuegun, 1);
    const Pickup steps[] = {
        {"item_gun1", 0, 2},     // the mounted style: one level more
        {"item_levelup", 0, 3},  //
        {"item_gun3", 2, 3},     // another style: mounted, level kept
        {"item_gun3", 2, 4},     //
        {"item_gun2", 1, 4},     //
        {"item_gun1", 0, 4},     //
    };
    for (const Pickup& s : steps) {
        SCOPED_TRACE(s.item);
        Catch(s.item);
        EXPECT_EQ(Ship()->numberStypeLast, s.style);
        EXPECT_EQ(Ship()->valuegun, s.valuegun);
        EXPECT_EQ(Level()->Power(), s.valuegun) << "outside power mode the counter follows";
        EXPECT_EQ(PowerLabel(Level()), "POWER " + std::to_string(s.valuegun) + "/12");
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(Ship()->StypeGun[g]->activeSelf(), g == s.style) << "gun " << g;
    }
}

TEST_F(TheShip, StyleIndexesOutsideTheThreeAreIgnored) {
    Open();
    for (int bad : {3, 7, -1}) {
        Ship()->ChangeStypeGun(bad);
        EXPECT_EQ(Ship()->numberStypeLast, 0) << bad;
        EXPECT_EQ(Ship()->valuegun, 1) << bad;
        EXPECT_TRUE(Ship()->StypeGun[0]->activeSelf()) << bad;
    }
}

TEST_F(TheShip, LevelTwelveOutsidePowerModeTakesNoMore) {
    Open();
    for (int i = 0; i < 11; ++i) Ship()->UplevelGun();
    ASSERT_EQ(Ship()->valuegun, 12);
    ASSERT_EQ(Level()->Power(), 12);
    for (const char* item : {"item_levelup", "item_gun1"}) {
        Catch(item);
        EXPECT_EQ(Ship()->valuegun, 12) << item;
        EXPECT_EQ(Level()->Power(), 12) << item;
        EXPECT_EQ(PowerLabel(Level()), "POWER 12/12") << item;
    }
}

// --- power mode -------------------------------------------------------------

TEST_F(TheShip, PowerAtLevelFiveFiresTwelveForSixSecondsThenTheCountedLevel) {
    Open();
    for (int i = 0; i < 4; ++i) Catch("item_levelup");
    ASSERT_EQ(Ship()->valuegun, 5);
    const double start = engine().time.time;
    Catch("item_power");
    GameObject* aura = Ship()->FlyPower.Get();
    EXPECT_TRUE(aura->activeInHierarchy());
    EXPECT_EQ(Ship()->valuegun, 12);
    EXPECT_EQ(Level()->Power(), 5) << "the counter keeps the real level";

    Catch("item_levelup");
    EXPECT_EQ(Ship()->valuegun, 12);
    EXPECT_EQ(Level()->Power(), 6);
    EXPECT_EQ(PowerLabel(Level()), "POWER 6/12");

    // The warning comes with the last 1.5 s of the six.
    auto* anim = aura->GetComponent<Animator>();
    RunGame(start + 4.3 - engine().time.time);
    EXPECT_TRUE(anim->IsInState("Glow"));
    RunGame(0.4);
    EXPECT_TRUE(anim->IsInState("Warning"));

    RunGame(start + 5.9 - engine().time.time);
    EXPECT_TRUE(Ship()->Power);
    EXPECT_EQ(Ship()->valuegun, 12);
    RunGame(0.2);
    EXPECT_FALSE(Ship()->Power);
    EXPECT_EQ(Ship()->valuegun, 6);
    EXPECT_FLOAT_EQ(Ship()->timePower, 6);
    EXPECT_FALSE(aura->activeSelf());
    // The warning blinks them; whatever it left, they are on for next time.
    EXPECT_TRUE(aura->transform.GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(aura->transform.GetChild(1)->gameObject()->activeSelf());

    // The next power mode starts with the plain aura again.
    Catch("item_power");
    EXPECT_TRUE(anim->IsInState("Glow"));
}

TEST_F(TheShip, ASecondPowerItemDoesNotLengthenPowerMode) {
    Open();
    const double start = engine().time.time;
    Catch("item_power");
    RunGame(start + 3 - engine().time.time);
    Catch("item_power");
    EXPECT_TRUE(Ship()->Power);
    RunGame(start + 6.1 - engine().time.time);
    EXPECT_FALSE(Ship()->Power) << "over six seconds after the first item";
    EXPECT_EQ(Ship()->valuegun, 1);
}

TEST_F(TheShip, PowerTimeRunsOnGameTime) {
    Open();
    engine().time.timeScale = 0.5f;  // the finger is lifted
    const double real = backend.Now();
    Catch("item_power");
    while (Ship()->Power && backend.Now() - real < 20) Frame();
    EXPECT_NEAR(backend.Now() - real, 12, 0.1) << "six game seconds at half speed";
}

// --- the shield, as the hazards use it ---------------------------------------

// What an egg or a bullet does on touching the ship (the rest of a hazard's
// work, its effect and sound, is its own).
class TestHazard : public Behaviour {
  public:
    static inline int hits = 0;
    void OnTriggerEnter2D(Collider2D* other) override {
        GameObject* g = other->gameObject();
        auto* level = GameObject::Find("GameManager")->GetComponent<GameManagerBehavior>();
        if (!g->CompareTag("Player") || level->gameOver) return;
        ++hits;
        g->GetComponent<Player>()->HitByHazard();
        Recycle(gameObject());
    }
};

struct ShieldCase {
    int boughtItem;
    bool shieldAtStart;
    int boughtItemAfter;  // what is left for the enemy drops to read
};

class Shield : public ShipFixture, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(Shield, TheHealthBoosterAbsorbsExactlyOneHazard) {
    const ShieldCase& c = GetParam();
    TestHazard::hits = 0;
    Open(c.boughtItem);
    EXPECT_EQ(Ship()->saveZone, c.shieldAtStart);
    EXPECT_EQ(Ship()->SaveZone->activeSelf(), c.shieldAtStart);
    EXPECT_EQ(Saved::GetInt(SaveKeys::BoughtItem), c.boughtItemAfter);

    auto hazard = [&] {
        GameObject* egg = engine().CreateObject("Egg");
        egg->transform.SetPosition(Ship()->transform().position());
        egg->AddComponent<CircleCollider2D>()->radius = 0.2f;
        egg->AddComponent<TestHazard>();
        Frame();
        Frame();
    };
    hazard();
    EXPECT_EQ(TestHazard::hits, 1);
    if (c.shieldAtStart) {
        EXPECT_FALSE(Ship()->saveZone);
        EXPECT_FALSE(Ship()->SaveZone->activeSelf());
        EXPECT_TRUE(ShipRoot()->activeInHierarchy()) << "the shield took the first hit";
        EXPECT_FALSE(Level()->gameOver);
        hazard();
        EXPECT_EQ(TestHazard::hits, 2);
    }
    EXPECT_FALSE(ShipRoot()->activeSelf()) << "the unshielded hit destroys the ship";
    EXPECT_EQ(GameObject::Find("Player_ingame"), nullptr);
    EXPECT_TRUE(Level()->gameOver);
}

INSTANTIATE_TEST_SUITE_P(Boosters, Shield,
                         ::testing::Values(ShieldCase{3, true, 0}, ShieldCase{0, false, 0},
                                           ShieldCase{2, false, 2}));

TEST_F(TheShip, HitByHazardReportsWhetherTheShipLives) {
    Open();
    Ship()->saveZone = true;
    Ship()->SaveZone->SetActive(true);
    EXPECT_TRUE(Ship()->HitByHazard());
    EXPECT_FALSE(Ship()->HitByHazard());
    EXPECT_FALSE(ShipRoot()->activeSelf());
    // Its transform is still there for the hazard's death effect.
    EXPECT_FLOAT_EQ(Ship()->transform().position().y, -3);
}

// --- the finger: half speed, the lift hint, the pause -------------------------

TEST_F(TheShip, LiftingTheFingerHalvesTheSpeedAndShowsTheHint) {
    Open();
    GameObject* hint = Ship()->PauseObj.Get();
    const glm::vec2 sky = ScreenOf({0, 4, 0});  // away from the ship: no drag

    backend.PointerDown(sky);
    Frame();
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1);
    backend.PointerUp(sky);
    Frame();
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0.5f);
    EXPECT_FALSE(hint->activeSelf()) << "the hint waits 0.1 s of game time";
    const double released = backend.Now();
    while (!hint->activeSelf() && backend.Now() - released < 1) Frame();
    EXPECT_NEAR(backend.Now() - released, 0.2, 0.03) << "0.1 game seconds at half speed";

    backend.PointerDown(sky);
    Frame();
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1);
    EXPECT_TRUE(hint->activeSelf());
    RunGame(0.12);
    EXPECT_FALSE(hint->activeSelf());

    // A lift and a new press within one frame: the finger is down again,
    // so full speed and no hint; a tap within one frame leaves it lifted.
    backend.PointerUp(sky);
    backend.PointerDown(sky);
    Frame();
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1);
    RunGame(0.12);
    EXPECT_FALSE(hint->activeSelf());
    backend.PointerUp(sky);
    Frame();
    backend.PointerDown(sky);
    backend.PointerUp(sky);
    Frame();
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0.5f);
    RunGame(0.12);
    EXPECT_TRUE(hint->activeSelf());

    // Paused: a release keeps the game frozen and a press does not wake it.
    PlayScenes::CheckPaused() = 1;
    engine().time.timeScale = 0;
    backend.PointerDown(sky);
    Frame();
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0);
    backend.PointerUp(sky);
    Frame();
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0);
    const double frozen = engine().time.time;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(engine().time.time, frozen);
}

// --- the drag ----------------------------------------------------------------

TEST_F(TheShip, TheShipFollowsTheFingerExactly) {
    Open();
    const glm::vec2 grab = ScreenOf(Ship()->transform().position());
    backend.PointerDown(grab);
    Frame();
    const glm::vec2 path[] = {{100, 640}, {700, 1270}, {0, 0}, {360, 400}};
    for (glm::vec2 p : path) {
        backend.PointerMove(p);
        Frame();
        const glm::vec3 want = Camera::main()->ScreenToWorldPoint({p.x, p.y, 0});
        const glm::vec3 at = ShipRoot()->transform.position();
        EXPECT_NEAR(at.x, want.x, 1e-4) << p.x << "," << p.y;
        EXPECT_NEAR(at.y, want.y, 1e-4) << p.x << "," << p.y;
        EXPECT_FLOAT_EQ(at.z, -2);
        EXPECT_EQ(Ship()->transform().localPosition, glm::vec3(0)) << "only the root moves";
    }
    backend.PointerUp({360, 400});
    Frame();
    const glm::vec3 left = ShipRoot()->transform.position();
    backend.PointerMove({500, 500});
    Frame();
    EXPECT_EQ(ShipRoot()->transform.position(), left) << "the finger is off the ship";

    // A press beside the ship moves nothing; after the end of play neither
    // does a press on it.
    backend.PointerDown(ScreenOf(left + glm::vec3(1.5f, 0, 0)));
    backend.PointerMove({360, 900});
    Frame();
    EXPECT_EQ(ShipRoot()->transform.position(), left);
    backend.PointerUp({360, 900});
    Frame();
    Level()->gameOver = true;
    backend.PointerDown(ScreenOf(left));
    backend.PointerMove({360, 900});
    Frame();
    EXPECT_EQ(ShipRoot()->transform.position(), left);
}

// A finger covers the ship, so a press takes it anywhere within a fingertip
// of its middle (the grab area, 0.6 across each way), not only on the hit
// area hazards meet (0.42); beyond that a press is only a press.
TEST_F(TheShip, APressWithinAFingertipOfTheShipTakesIt) {
    Open();
    struct Case {
        glm::vec2 offset;  // world units from the ship's middle
        bool takes;
    };
    const Case cases[] = {{{0, 0}, true},          {{0.5f, 0}, true},  {{0, -0.56f}, true},
                          {{-0.4f, 0.4f}, true},   {{0.7f, 0}, false}, {{0, 0.66f}, false},
                          {{0.45f, -0.45f}, false}};
    const glm::vec2 away{360, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        ShipRoot()->transform.SetPosition(0, -3, -2);
        Frame();
        backend.PointerDown(ScreenOf({c.offset.x, -3 + c.offset.y, 0}));
        Frame();
        backend.PointerMove(away);
        Frame();
        const glm::vec3 want = Camera::main()->ScreenToWorldPoint({away.x, away.y, 0});
        const glm::vec3 at = ShipRoot()->transform.position();
        if (c.takes) {
            EXPECT_NEAR(at.x, want.x, 1e-4);
            EXPECT_NEAR(at.y, want.y, 1e-4);
        } else {
            EXPECT_EQ(at, glm::vec3(0, -3, -2));
        }
        EXPECT_FLOAT_EQ(engine().time.timeScale, 1) << "every press is full speed";
        backend.PointerUp(away);
        Frame();
    }
}

// The grab area is the finger's, not the hazards': an egg that passes the
// ship beyond its hit area, inside the grab area, leaves it whole.
TEST_F(TheShip, HazardsMeetOnlyTheHitAreaNotTheGrabArea) {
    Open();
    struct Case {
        float x;  // the egg's path beside the ship's middle
        bool hits;
    };
    for (const Case c : {Case{0.5f, true}, Case{0.62f, false}, Case{-0.66f, false}}) {
        SCOPED_TRACE(c.x);
        GameObject* egg = Spawn(Template("egg_white"), {c.x, -1.5f, 1});
        auto* b = egg->GetComponent<BulletEnemy>();
        b->speed = 4;
        b->startPosition = {c.x, -1.5f, 1};
        b->targetPosition = {c.x, -12, 1};
        RunGame(1.2);
        EXPECT_EQ(!ShipRoot()->activeSelf(), c.hits);
        if (c.hits) break;
    }
}

// The first flight's steering hint swings a ghost of the ship under a hand
// until the ship is first taken; a press elsewhere leaves it, and once the
// ship has been taken it never comes back.
TEST_F(TheShip, TheSteeringHintShowsUntilTheShipIsFirstTaken) {
    Open();
    auto* hint = GameObject::Find("SteerHint")->GetComponent<SteerHint>();
    ASSERT_NE(hint, nullptr);
    GameObject* ghost = hint->ghost.Get();
    GameObject* hand = hint->hand.Get();
    ASSERT_TRUE(ghost && hand);
    EXPECT_TRUE(ghost->activeInHierarchy() && hand->activeInHierarchy());
    const float first = ghost->transform.position().x;
    Frame(0.4);
    EXPECT_GT(std::abs(ghost->transform.position().x - first), 0.3f) << "it swings";
    EXPECT_NEAR(hand->transform.position().x - ghost->transform.position().x, 0.18f, 1e-4)
        << "the hand drags the ghost";

    const glm::vec2 sky = ScreenOf({0, 4, 0});
    backend.PointerDown(sky);
    Frame();
    backend.PointerUp(sky);
    Frame();
    EXPECT_FALSE(hint->Learned());
    EXPECT_TRUE(ghost->activeInHierarchy()) << "a press elsewhere teaches nothing";

    const glm::vec2 edge = ScreenOf(Ship()->transform().position() + glm::vec3(0.3f, 0, 0));
    backend.PointerDown(edge);
    Frame();
    EXPECT_TRUE(hint->Learned());
    EXPECT_FALSE(ghost->activeInHierarchy());
    EXPECT_FALSE(hand->activeInHierarchy());
    backend.PointerUp(edge);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(ghost->activeInHierarchy()) << "gone for the rest of the level";
}

// A desktop pointer held down keeps reporting once it leaves the window (or
// crosses the bars beside the view); the ship stops at the edge of what the
// camera shows instead of vanishing. Inside the view it follows exactly.
TEST_F(TheShip, TheDraggedShipStaysInsideTheView) {
    Open();
    const float halfHeight = Camera::main()->HalfHeight();
    backend.PointerDown(ScreenOf(Ship()->transform().position()));
    Frame();
    struct Case {
        glm::vec2 pointer;  // window pixels
        glm::vec2 want;     // world
    };
    const Case cases[] = {
        {{-400, 640}, {-3.6f, 0}},          {{1500, 640}, {3.6f, 0}},
        {{360, -900}, {0, -halfHeight}},    {{360, 3000}, {0, halfHeight}},
        {{-50, 1400}, {-3.6f, halfHeight}}, {{180, 320}, {-1.8f, -halfHeight / 2}},
    };
    for (const Case& c : cases) {
        backend.PointerMove(c.pointer);
        Frame();
        const glm::vec3 at = ShipRoot()->transform.position();
        EXPECT_NEAR(at.x, c.want.x, 1e-4) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(at.y, c.want.y, 1e-4) << c.pointer.x << "," << c.pointer.y;
    }
}

TEST_F(TheShip, MovePlayerDragsItsOwnObject) {
    Open();
    GameObject* handle = GameObject::Find("Handle");
    backend.PointerDown(ScreenOf(handle->transform.position()));
    backend.PointerMove({200, 300});
    Frame();
    const glm::vec3 want = Camera::main()->ScreenToWorldPoint({200, 300, 0});
    EXPECT_NEAR(handle->transform.position().x, want.x, 1e-4);
    EXPECT_NEAR(handle->transform.position().y, want.y, 1e-4);
    EXPECT_FLOAT_EQ(handle->transform.position().z, -2);
    EXPECT_FLOAT_EQ(ShipRoot()->transform.position().y, -3) << "the ship stays put";
}

// --- the lucky clover ----------------------------------------------------------

TEST_F(TheShip, CloverShowsTheBannerForOneSecondThenFifteenCoinsHalfASecondApart) {
    Open();
    // The ship catches the clover, then moves far aside so no coin reaches it.
    const glm::vec3 at = Ship()->transform().position();
    GameObject* clover = Spawn(Template("clover"), at);
    Frame();
    Frame();
    ASSERT_FALSE(clover->activeInHierarchy()) << "the clover goes back to the pool";
    const double taken = engine().time.time;
    ShipRoot()->transform.SetPosition(30, -3, -2);
    EXPECT_EQ(InPlay("FX_TakeItem"), 1);
    EXPECT_EQ(Started("BonusTime"), 1);

    GameObject* banner = GameObject::Find("Canvas_InGame")->transform.GetChild(5)->gameObject();
    ASSERT_EQ(banner->name, "GoodLuck");
    EXPECT_TRUE(banner->activeSelf());
    RunGame(0.9);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(InPlay("Coin"), 0);
    // Checked between the spawns: coin k comes at 1 + 0.5 k seconds.
    for (int k = 0; k < 16; ++k) {
        RunGame(taken + 1.1 + 0.5 * k - engine().time.time);
        EXPECT_FALSE(banner->activeSelf());
        const int want = std::min(k + 1, 15);
        EXPECT_EQ(InPlay("Coin"), want) << "at " << 1.1 + 0.5 * k << " s";
        EXPECT_EQ(Started("RandomCoins"), want);
    }
}

}  // namespace
}  // namespace pg::test
