// Which colliders touch: a table of shape pairs on either side of touching,
// taken through the objects' transforms, and the grid against a brute-force
// check on a crowd.
#include <gtest/gtest.h>

#include <random>

#include "FrameLoop.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"

namespace pg {
namespace {

// Checks contact finding in two ways. Make turns each Body description into an object with a
// collider under a parent, and the table test counts the contacts of one pair after one frame in a
// fresh Engine. The crowd test compares the world's contact list with BruteForce, which calls
// Overlap on each pair and so can expose faults in the grid but not in Overlap; the hand-worked
// table covers the shapes themselves.
struct Body {
    bool box = false;
    glm::vec2 at{0, 0};
    float radius = 0.5f;   // circles
    glm::vec2 size{1, 1};  // boxes
    float turn = 0;        // degrees
    // A circle stays a circle under uneven scale: radius 0.5 under {2, 0.5} must reach a circle of
    // radius 0.5 at 1.4, which the larger factor allows (1 + 0.5) and the smaller doesn't.
    glm::vec2 scale{1, 1};
    // Turns with the object: {1, 0} under a turn of 90 puts the centre at {0, 1}, 0.3 from the
    // circle at {0, 1.3} and within the summed radii of 0.4.
    glm::vec2 offset{0, 0};
    float parentTurn = 0;  // the object sits under a parent turned this much
};

Body Circle(glm::vec2 at, float r) {
    return {.at = at, .radius = r};
}
Body Box(glm::vec2 at, glm::vec2 size, float turn = 0) {
    return {.box = true, .at = at, .size = size, .turn = turn};
}

GameObject* Make(Engine& e, const Body& b) {
    GameObject* parent = e.CreateObject("parent");
    // The cases with a parent turn leave the body at the origin, so the turn alone decides which
    // way the stick points.
    parent->transform.localEulerAngles.z = b.parentTurn;
    GameObject* g = e.CreateObject("body", &parent->transform);
    g->transform.SetPosition({b.at, 0});
    g->transform.localEulerAngles.z = b.turn;
    g->transform.localScale = {b.scale, 1};
    Collider2D* c = nullptr;
    if (b.box) {
        auto* box = g->AddComponent<BoxCollider2D>();
        box->size = b.size;
        c = box;
    } else {
        auto* circle = g->AddComponent<CircleCollider2D>();
        circle->radius = b.radius;
        c = circle;
    }
    c->offset = b.offset;
    return parent;
}

TEST(ShapeOverlapTest, PairsEitherSideOfTouching) {
    // Shifts the parallel sticks across their length: 0.15 between centres less two half widths of
    // 0.05 leaves a gap of 0.05, though their upright bounds overlap.
    const float d = 0.7071068f;  // cos 45
    struct Case {
        const char* name;
        Body a, b;
        // Exact contact counts as touching: radii of 0.5 and 0.5 at distance 1 make a pair.
        bool touch;
    };
    // For the corner cases, the box corner {0.5, 0.5} lies about 0.495 from {0.85, 0.85}: inside
    // radius 0.5, outside 0.45. The diamond's edge is x + y = 0.707; a box corner at {0.25, 0.25}
    // is within it, one at {0.48, 0.48} is beyond it.
    const Case cases[] = {
        {"circles touching", Circle({0, 0}, 0.5f), Circle({1, 0}, 0.5f), true},
        {"circles just apart", Circle({0, 0}, 0.5f), Circle({1.001f, 0}, 0.5f), false},
        {"circle on a box side", Box({0, 0}, {1, 1}), Circle({1, 0}, 0.5f), true},
        {"circle just off a box side", Box({0, 0}, {1, 1}), Circle({0, 1.002f}, 0.5f), false},
        {"circle over a box corner", Box({0, 0}, {1, 1}), Circle({0.85f, 0.85f}, 0.5f), true},
        {"circle off a box corner, bounds overlapping", Box({0, 0}, {1, 1}),
         Circle({0.85f, 0.85f}, 0.45f), false},
        {"circle on a turned stick", Box({0, 0}, {2, 0.2f}, 45), Circle({0.6f, 0.6f}, 0.1f), true},
        {"circle beside a turned stick", Box({0, 0}, {2, 0.2f}, 45), Circle({0.6f, -0.6f}, 0.1f),
         false},
        {"boxes touching", Box({0, 0}, {1, 1}), Box({1, 0}, {1, 1}), true},
        {"boxes just apart", Box({0, 0}, {1, 1}), Box({0, 1.001f}, {1, 1}), false},
        {"diamond reaching into a box", Box({0, 0}, {1, 1}, 45), Box({0.75f, 0.75f}, {1, 1}), true},
        {"diamond short of a box, bounds overlapping", Box({0, 0}, {1, 1}, 45),
         Box({0.98f, 0.98f}, {1, 1}), false},
        {"crossed sticks", Box({0, 0}, {2, 0.1f}, 30), Box({0, 0.2f}, {2, 0.1f}, -30), true},
        {"parallel turned sticks", Box({0, 0}, {2, 0.1f}, 45),
         Box({-0.15f * d, 0.15f * d}, {2, 0.1f}, 45), false},
        {"stick turned by its parent",
         {.box = true, .size = {2, 0.2f}, .parentTurn = 90},
         Circle({0, 0.95f}, 0.1f),
         true},
        {"stick turned by its parent, not along x",
         {.box = true, .size = {2, 0.2f}, .parentTurn = 90},
         Circle({0.95f, 0}, 0.1f),
         false},
        {"circle grown by scale",
         {.at = {0, 0}, .radius = 0.5f, .scale = {2, 0.5f}},
         Circle({1.4f, 0}, 0.5f),
         true},
        {"box stretched by scale",
         {.box = true, .size = {1, 1}, .scale = {3, 1}},
         Circle({1.9f, 0}, 0.5f),
         true},
        {"box stretched by scale, turned",
         {.box = true, .size = {1, 1}, .turn = 90, .scale = {3, 1}},
         Circle({1.9f, 0}, 0.5f),
         false},
        {"offset turns with the object",
         {.radius = 0.2f, .turn = 90, .offset = {1, 0}},
         Circle({0, 1.3f}, 0.2f),
         true},
        {"offset turns with the object, not along x",
         {.radius = 0.2f, .turn = 90, .offset = {1, 0}},
         Circle({1, 0}, 0.2f),
         false},
        {"far outside the grid, touching", Circle({100, 100}, 0.5f), Circle({100.9f, 100}, 0.5f),
         true},
        {"far outside the grid, both in its corner cell", Circle({100, 100}, 0.5f),
         Circle({100, 120}, 0.5f), false},
    };
    for (const Case& c : cases) {
        // Both creation orders, since the answer must not depend on which shape joined first.
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (swapped ? " (swapped)" : ""));
            Engine engine;
            Make(engine, swapped ? c.b : c.a);
            Make(engine, swapped ? c.a : c.b);
            // Contacts are found in the physics step, so GetContacts needs a frame first.
            test::RunFrame(engine);
            std::vector<std::pair<Collider2D*, Collider2D*>> contacts;
            engine.Get<PhysicsWorld>().GetContacts(contacts);
            EXPECT_EQ(contacts.size(), c.touch ? 1u : 0u);
        }
    }
}

using Pairs = std::vector<std::pair<Collider2D*, Collider2D*>>;

// Every pair of a crowd, tested directly, in the order they joined.
Pairs BruteForce(const std::vector<Collider2D*>& all) {
    Pairs pairs;
    // Starting j after i gives each pair once, with the earlier collider first: (0,1), (0,2),
    // (1,2). The crowd test relies on this order as well as on the contents.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if (Overlap(all[i]->WorldShape(), all[j]->WorldShape()))
                pairs.emplace_back(all[i], all[j]);
    return pairs;
}

TEST(ShapeOverlapTest, GridFindsExactlyTheOverlappingPairsOfACrowd) {
    // Sizes from specks to shapes spanning many cells, some well outside the
    // grid, under a coarse and a fine grid.
    for (float cell : {0.8f, 0.25f}) {
        SCOPED_TRACE(cell);
        Engine engine;
        engine.Get<PhysicsWorld>().SetGrid({-4, -7}, {4, 7}, cell);
        // Seeded again for each cell size, so both grids face the same crowd and a failure can be
        // repeated.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> x(-7, 7), y(-11, 11), size(0.05f, 1.6f), turn(0, 360);
        std::vector<GameObject*> objects;
        std::vector<Collider2D*> colliders;
        for (int i = 0; i < 400; ++i) {
            GameObject* g = engine.CreateObject("g");
            g->transform.localPosition = {x(rng), y(rng), 0};
            // Every third object is a box, and the odd ones among them are turned: 3 and 9 are, 0
            // and 6 are not.
            if (i % 3 == 0) {
                auto* b = g->AddComponent<BoxCollider2D>();
                b->size = {size(rng), size(rng) * 0.5f};
                g->transform.localEulerAngles.z = i % 2 ? turn(rng) : 0;
                colliders.push_back(b);
            } else {
                auto* c = g->AddComponent<CircleCollider2D>();
                c->radius = size(rng) * 0.4f;
                colliders.push_back(c);
            }
            objects.push_back(g);
        }
        for (int round = 0; round < 4; ++round) {
            // The step must come after the last nudge and before BruteForce, so that both lists
            // describe the same positions.
            test::RunFrame(engine);
            const Pairs expected = BruteForce(colliders);
            // Guards against a crowd so sparse that two nearly empty lists would agree.
            EXPECT_GT(expected.size(), 100u);
            Pairs found;
            engine.Get<PhysicsWorld>().GetContacts(found);
            EXPECT_EQ(found, expected) << "round " << round;
            // Shifts each object by up to 0.35 in x and 0.55 in y, so later rounds check that the
            // grid follows moving colliders.
            for (GameObject* g : objects)
                g->transform.localPosition += glm::vec3{x(rng), y(rng), 0} * 0.05f;
        }
    }
}

}  // namespace
}  // namespace pg
