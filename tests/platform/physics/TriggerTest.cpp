// Contact events through the engine: when they fire, in what order, and what
// happens when handlers take objects out of play in the middle of them.
#include <gtest/gtest.h>

#include <utility>

#include "FrameLoop.h"
#include "TriggerRecorder.h"
#include "platform/core/Pool.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"

namespace pg {
namespace {

using test::Log;
using test::TriggerRecorder;

// Drives trigger contacts through full engine frames and reads the messages that recorders leave
// in one shared log. A test places objects with Circle, runs Frame, then compares Take with the
// exact list expected, order included. Take empties the log, so each check covers what happened
// since the one before. Later tests act from inside an enter handler, or query PhysicsWorld
// directly for contacts and overlaps.
class TriggerTest : public testing::Test {
  protected:
    // An object with a circle trigger and a recorder, or a template for the pool.
    GameObject* Circle(const char* name, glm::vec2 at, float radius = 0.5f,
                       bool asTemplate = false) {
        GameObject* g =
            asTemplate ? engine.CreateDormant(name, nullptr, true) : engine.CreateObject(name);
        g->transform.localPosition = {at, 0};
        g->AddComponent<CircleCollider2D>()->radius = radius;
        g->AddComponent<TriggerRecorder>()->log = &log;
        return g;
    }
    Log Take() { return std::exchange(log, {}); }
    void Frame(double delta = -1) { test::RunFrame(engine, {}, delta); }

    // Declared before the engine and so destroyed after it: recorders hold a pointer to this log.
    Log log;
    Engine engine;
};

TEST_F(TriggerTest, EnterOncePerContactOnBothSidesThenExitAndEnterAgain) {
    Circle("A", {0, 0});
    GameObject* b = Circle("B", {3, 0});
    Frame();
    EXPECT_EQ(Take(), Log{});

    // Two radii of 0.5 touch up to a distance of 1, so 0.8 and later -0.9 are contacts and 3 is
    // not.
    b->transform.localPosition.x = 0.8f;
    Frame();
    EXPECT_EQ(Take(), (Log{"A+B", "B+A"}));
    Frame();
    Frame();
    EXPECT_EQ(Take(), Log{}) << "a lasting contact is not reported again";

    b->transform.localPosition.x = 3;
    Frame();
    EXPECT_EQ(Take(), (Log{"A-B", "B-A"}));
    b->transform.localPosition.x = -0.9f;
    Frame();
    EXPECT_EQ(Take(), (Log{"A+B", "B+A"}));
}

// Pairs are ordered by their earlier collider, then by their later one, and within a pair the
// earlier side hears first.
TEST_F(TriggerTest, PairsGoInRegistrationOrder) {
    Circle("first", {0, 0});
    Circle("second", {0.1f, 0});
    GameObject* third = Circle("third", {0.2f, 0});
    Frame();
    EXPECT_EQ(Take(), (Log{"first+second", "second+first", "first+third", "third+first",
                           "second+third", "third+second"}));

    // Off and on again between steps: "third" now joined last, "second" is
    // the earlier collider of its pair with it.
    third->GetComponent<Collider2D>()->SetEnabled(false);
    third->GetComponent<Collider2D>()->SetEnabled(true);
    // Puts "third" to the left of the others, so an order taken from positions would differ from
    // the one expected. The pair of "first" and "second" lasts throughout and stays silent.
    third->transform.localPosition.x = -0.1f;
    Frame();
    EXPECT_EQ(Take(), (Log{"first+third", "third+first", "second+third", "third+second"}));
}

TEST_F(TriggerTest, LeavingAndComingBackIsANewContactWithoutAnExit) {
    struct Case {
        const char* name;
        void (*leave)(GameObject* mover, Engine& e);
        GameObject* (*comeBack)(GameObject* mover, GameObject* proto, Engine& e);
        // False for the pool case, where the mover leaves and returns before the world has stepped
        // without it. The old contact must still not pass for a lasting one.
        bool stepBetween;
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject* m, Engine&) { m->SetActive(false); },
         [](GameObject* m, GameObject*, Engine&) {
             m->SetActive(true);
             return m;
         },
         true},
        {"parent deactivated", [](GameObject* m, Engine&) { m->Parent()->SetActive(false); },
         [](GameObject* m, GameObject*, Engine&) {
             m->Parent()->SetActive(true);
             return m;
         },
         true},
        {"collider disabled",
         [](GameObject* m, Engine&) { m->GetComponent<Collider2D>()->SetEnabled(false); },
         [](GameObject* m, GameObject*, Engine&) {
             m->GetComponent<Collider2D>()->SetEnabled(true);
             return m;
         },
         true},
        {"recycled and respawned between two steps",
         [](GameObject* m, Engine& e) { e.pool.Recycle(m); },
         [](GameObject*, GameObject* proto, Engine& e) {
             return e.pool.Spawn(proto, {0.5f, 0, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops whatever the clean-up frame of the previous case logged.
        log.clear();
        GameObject* still = Circle("S", {0, 0});
        GameObject* proto = Circle("M", {0, 0}, 0.5f, true);
        GameObject* mover = engine.pool.Spawn(proto, {0.5f, 0, 0});
        GameObject* parent = engine.CreateObject("P");
        mover->transform.SetParent(&parent->transform);
        Frame();
        ASSERT_EQ(Take(), (Log{"S+M", "M+S"}));

        c.leave(mover, engine);
        // The log is not taken here, so an exit written during this step would show up in the next
        // comparison and fail it.
        if (c.stepBetween) Frame();
        GameObject* back = c.comeBack(mover, proto, engine);
        // A different instance would make a fresh enter trivial; the case matters because the same
        // pointers form the pair again.
        ASSERT_EQ(back, mover) << "the same instance must come back";
        if (back->Parent() != parent) back->transform.SetParent(&parent->transform);
        Frame();
        EXPECT_EQ(Take(), (Log{"S+M", "M+S"})) << "a fresh enter on both sides, no exit";
        Frame();
        EXPECT_EQ(Take(), Log{});

        engine.Destroy(still);
        // The mover goes with its parent. Left behind, it would touch the next case's "S" and add
        // entries to its log.
        engine.Destroy(parent);
        Frame();
    }
}

TEST_F(TriggerTest, HandlerTakingItsOwnColliderOutOfPlayEndsItsEvents) {
    // X touches Y and Z. On its first enter X leaves play in one of several
    // ways: Y still hears of the pair already under way; X's later behaviours
    // and the pair with Z hear nothing.
    enum class Way { DisableCollider, Deactivate, Destroy, Recycle, RecycleAndRespawn };
    const std::pair<Way, const char*> ways[] = {
        {Way::DisableCollider, "collider disabled"},
        {Way::Deactivate, "object deactivated"},
        {Way::Destroy, "object destroyed"},
        {Way::Recycle, "object recycled"},
        {Way::RecycleAndRespawn, "recycled and respawned at once"}};
    for (const auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        log.clear();
        GameObject* proto = Circle("X", {0, 0}, 0.5f, true);
        // Added after the first recorder and so told after it: "X.second" in the log would show
        // that delivery went on once X had left.
        auto* second = proto->AddComponent<TriggerRecorder>();
        second->label = "X.second";
        second->log = &log;
        GameObject* x = engine.pool.Spawn(proto, {0, 0, 0});
        // Y and Z are each 0.6 from X but 1.2 from each other, so X is part of every contact.
        GameObject* y = Circle("Y", {0.6f, 0});
        GameObject* z = Circle("Z", {-0.6f, 0});
        // Ref rather than plain pointers, because one of the handlers destroys X and the clean-up
        // has to be able to tell.
        const Ref<GameObject> objects[] = {x, y, z};
        GameObject* respawned = nullptr;
        const TriggerRecorder::Action leave = [&, w = way](TriggerRecorder& self, Collider2D*) {
            GameObject* g = self.gameObject();
            switch (w) {
                case Way::DisableCollider:
                    g->GetComponent<Collider2D>()->SetEnabled(false);
                    break;
                case Way::Deactivate:
                    g->SetActive(false);
                    break;
                case Way::Destroy:
                    engine.Destroy(g);
                    break;
                case Way::Recycle:
                    engine.pool.Recycle(g);
                    break;
                case Way::RecycleAndRespawn:
                    engine.pool.Recycle(g);
                    respawned = engine.pool.Spawn(proto, {0, 0, 0});
                    break;
            }
        };
        // Set on the instance, not on the template. A respawn takes its fields from the template
        // again, so the returning X has no handler and stays in play in the second frame.
        x->GetComponent<TriggerRecorder>()->onEnter = &leave;
        Frame();
        EXPECT_EQ(Take(), (Log{"X+Y", "Y+X"}));
        Frame();
        if (way == Way::RecycleAndRespawn) {
            // X registered anew after Y and Z, so they are now the earlier side: "Y+X" comes
            // before "X+Y", the reverse of the first frame.
            ASSERT_EQ(respawned, x) << "the respawn must reuse the instance";
            // A new registration: fresh contacts with both once it has started.
            EXPECT_EQ(Take(), (Log{"Y+X", "X+Y", "X.second+Y", "Z+X", "X+Z", "X.second+Z"}));
        } else {
            EXPECT_EQ(Take(), Log{}) << "no exit for pairs whose collider left";
        }
        for (const Ref<GameObject>& g : objects)
            if (g) engine.Destroy(g);  // x may be gone already
        Frame();
    }
}

TEST_F(TriggerTest, ObjectCreatedDuringAStepJoinsAfterItStarts) {
    GameObject* a = Circle("A", {0, 0});
    Circle("B", {0.5f, 0});
    const TriggerRecorder::Action spawn = [this](TriggerRecorder& self, Collider2D*) {
        Circle("C", {0, 0});
        // Cleared so that A's later enter with C doesn't create another circle. The function
        // itself lives in the test, so dropping the pointer while it runs leaves it intact.
        self.onEnter = nullptr;
    };
    a->GetComponent<TriggerRecorder>()->onEnter = &spawn;
    // Two steps in this frame: C exists for the second but has not started.
    Frame(2 * engine.time.fixedDeltaTime);
    EXPECT_EQ(Take(), (Log{"A+B", "B+A"}));
    // C has started by now and overlaps both. The lasting contact of A and B adds nothing.
    Frame();
    EXPECT_EQ(Take(), (Log{"A+C", "C+A", "B+C", "C+B"}));
}

TEST_F(TriggerTest, DisabledBehaviourGetsNothingWhileItsObjectDoes) {
    GameObject* a = Circle("A", {0, 0});
    auto* second = a->AddComponent<TriggerRecorder>();
    second->label = "A.second";
    second->log = &log;
    Circle("B", {0.5f, 0});
    // GetComponent gives the first recorder, the one logging as "A", so only "A.second" may speak
    // for the object.
    a->GetComponent<TriggerRecorder>()->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (Log{"A.second+B", "B+A"}));
}

TEST_F(TriggerTest, CollidersOfOneObjectDoNotTouchEachOther) {
    GameObject* a = Circle("A", {0, 0});
    a->AddComponent<BoxCollider2D>();
    Frame();
    EXPECT_EQ(Take(), Log{});
    // An empty log alone could mean the messages were held back; the contact list shows that no
    // pair was formed.
    std::vector<std::pair<Collider2D*, Collider2D*>> contacts;
    engine.Get<PhysicsWorld>().GetContacts(contacts);
    EXPECT_TRUE(contacts.empty());
}

TEST_F(TriggerTest, RadiusChangedAtRunTimeTakesEffectNextStep) {
    GameObject* a = Circle("A", {0, 0});
    Circle("B", {1.5f, 0});
    auto* circle = a->GetComponent<CircleCollider2D>();
    Frame();
    EXPECT_EQ(Take(), Log{});
    // Written straight to the field with no further call. At distance 1.5 the reach goes from 1 to
    // 1.7 and later back to 1.
    circle->radius = 1.2f;
    Frame();
    EXPECT_EQ(Take(), (Log{"A+B", "B+A"}));
    circle->radius = 0.5f;
    Frame();
    EXPECT_EQ(Take(), (Log{"A-B", "B-A"}));
}

// Smaller z is nearer: "front" and "newer" share -1, so the later one wins until it is disabled.
// No frame is run, so the queries must see new and disabled colliders at once.
TEST_F(TriggerTest, OverlapPointPicksNearestThenNewest) {
    PhysicsWorld& world = engine.Get<PhysicsWorld>();
    GameObject* back = engine.CreateObject("back");
    back->AddComponent<BoxCollider2D>()->size = {2, 2};
    GameObject* front = Circle("front", {0, 0});
    front->transform.localPosition.z = -1;
    GameObject* newer = Circle("newer", {0, 0});
    newer->transform.localPosition.z = -1;
    GameObject* behind = Circle("behind", {0, 0});
    behind->transform.localPosition.z = 1;

    auto owner = [](Collider2D* c) { return c ? c->gameObject() : nullptr; };
    EXPECT_EQ(owner(world.OverlapPoint({0, 0})), newer);
    newer->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(owner(world.OverlapPoint({0, 0})), front);
    EXPECT_EQ(owner(world.OverlapPoint({0.9f, 0.9f})), back) << "only the box reaches its corner";
    EXPECT_EQ(owner(world.OverlapPoint({1.1f, 0})), nullptr);

    // The box ends at x = 1 and the query circle reaches back to 0.95; from 1.6 it reaches only
    // 1.15.
    EXPECT_EQ(owner(world.OverlapCircle({1.4f, 0}, 0.45f)), back);
    EXPECT_EQ(owner(world.OverlapCircle({1.6f, 0}, 0.45f)), nullptr);
    std::vector<Collider2D*> all;
    // The full list follows registration order, not depth: "back" at z = 0 comes before "front" at
    // -1. "newer" is still disabled, which leaves three.
    ASSERT_EQ(world.OverlapCircleAll({0, 0}, 0.1f, all), 3u);
    EXPECT_EQ(owner(all[0]), back);
    EXPECT_EQ(owner(all[1]), front);
    EXPECT_EQ(owner(all[2]), behind);
}

}  // namespace
}  // namespace pg
