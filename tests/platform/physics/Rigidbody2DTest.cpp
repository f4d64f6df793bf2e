// Bodies: velocity and gravity integrated in the physics step, before contacts.
#include <gtest/gtest.h>

#include <utility>

#include "FrameLoop.h"
#include "TriggerRecorder.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pg {
namespace {

// Runs bodies through whole engine frames and checks where they end up: against a closed formula
// for flight, against a trigger log for the order of moving and contact finding, and against a
// saved position for bodies out of play. Each frame is one fixed physics step, so counting frames
// counts steps.
TEST(Rigidbody2DTest, FlightMatchesTheClosedFormAtStepResolution) {
    // Velocity first, then position: after n steps of dt under acceleration a,
    // y = y0 + v0 n dt + a dt^2 n (n + 1) / 2.
    struct Case {
        const char* name;
        float gravityScale;
        bool kinematic;
        glm::vec2 v0;
    };
    const Case cases[] = {
        {"falling", 1, false, {0, 0}},
        {"thrown up, light", 0.5f, false, {1.5f, 4}},
        {"weightless", 0, false, {-2, 1}},
        {"kinematic ignores gravity", 1, true, {0.5f, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* g = engine.CreateObject("coin");
        g->transform.localPosition = {0.25f, 3, 2};
        auto* body = g->AddComponent<Rigidbody2D>();
        body->gravityScale = c.gravityScale;
        body->isKinematic = c.kinematic;
        body->velocity = c.v0;
        const double dt = engine.time.fixedDeltaTime;
        // A kinematic body has no acceleration here, yet its velocity still has to carry it along.
        const double a = c.kinematic ? 0.0 : -9.81 * c.gravityScale;
        for (int n = 1; n <= 60; ++n) {
            test::RunFrame(engine);
            if (n % 20) continue;
            // The n (n + 1) / 2 comes from adding up the steps: at n = 20 it is 210, where the
            // continuous formula would give 200. Moving before updating the velocity would give
            // 190 and fail.
            const double y = 3 + c.v0.y * n * dt + a * dt * dt * n * (n + 1) / 2;
            const double x = 0.25 + c.v0.x * n * dt;
            EXPECT_NEAR(g->transform.localPosition.y, y, 1e-4) << "step " << n;
            EXPECT_NEAR(g->transform.localPosition.x, x, 1e-4) << "step " << n;
            EXPECT_NEAR(body->velocity.y, c.v0.y + a * n * dt, 1e-4) << "step " << n;
        }
        // Compared exactly, since a 2D step has no reason to write the depth.
        EXPECT_EQ(g->transform.localPosition.z, 2);
    }
}

// The radii add up to 0.2, so the pair touches only after the move. Finding contacts first would
// leave the log empty after this single frame. Only the target has a recorder, hence one entry.
TEST(Rigidbody2DTest, BodyIsMovedBeforeContactsAreFound) {
    Engine engine;
    test::Log log;
    GameObject* target = engine.CreateObject("target");
    target->AddComponent<CircleCollider2D>()->radius = 0.1f;
    target->AddComponent<test::TriggerRecorder>()->log = &log;
    GameObject* coin = engine.CreateObject("coin");
    coin->transform.localPosition = {0, 0.5f, 0};
    coin->AddComponent<CircleCollider2D>()->radius = 0.1f;
    auto* body = coin->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    body->velocity = {0, -20};  // 0.4 a step: starts 0.5 away, ends 0.1 away
    test::RunFrame(engine);
    EXPECT_EQ(log, test::Log{"target+coin"});
}

TEST(Rigidbody2DTest, BodyOutOfPlayStaysWhereItIs) {
    Engine engine;
    GameObject* g = engine.CreateObject("coin");
    auto* body = g->AddComponent<Rigidbody2D>();
    body->velocity = {1, 1};
    test::RunFrame(engine);
    const glm::vec3 at = g->transform.localPosition;
    body->SetEnabled(false);
    test::RunFrame(engine);
    // Deactivated before the body is enabled again, so no frame runs with both switches on. The
    // first check covers a disabled body on an active object, this one an enabled body on an
    // inactive object.
    g->SetActive(false);
    body->SetEnabled(true);
    test::RunFrame(engine);
    EXPECT_EQ(g->transform.localPosition, at);
    g->SetActive(true);
    test::RunFrame(engine);
    EXPECT_NE(g->transform.localPosition, at);
}

}  // namespace
}  // namespace pg
