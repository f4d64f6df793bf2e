// The decorations' helpers through the engine: the scrolling layer's loop,
// the spinner under the time scale and the grid snap's rounding.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "levelplay/GameFixture.h"
#include "levelplay/MapMove.h"
#include "platform/data/SceneLoader.h"

namespace pg::test {
namespace {

using Scenery = GameFixture;

GameObject* One(Engine& engine, const std::string& components, const char* position = "[0, 0, 0]") {
    return LoadObjectsFromString(engine,
                                 std::string(R"({ "objects": [ { "name": "Deco", "position": )") +
                                     position + R"(, "components": [ )" + components + " ] } ] }",
                                 "scenery test scene")[0];
}

TEST_F(Scenery, MapMoveReachesTheEndAndJumpsBackInTheSameFrame) {
    GameObject* layer = One(engine,
                            R"({ "type": "MapMove", "startPotion": [0, 10, 0],
                                 "endPosition": [0, -10, 0], "speed": 2 })",
                            "[0, 10, 0]");
    // Eighths of a second: every step of 0.25 lands exactly, so the end is
    // reached on the 80th frame, at 10 s.
    for (int frame = 1; frame < 80; ++frame) Step(0.125);
    EXPECT_EQ(layer->transform.position(), glm::vec3(0, -9.75f, 0));
    Step(0.125);
    EXPECT_EQ(layer->transform.position(), glm::vec3(0, 10, 0)) << "never left resting on the end";
    Step(0.125);
    EXPECT_EQ(layer->transform.position(), glm::vec3(0, 9.75f, 0))
        << "and scrolls on from the start";
}

TEST_F(Scenery, MapMoveStopsExactlyOnTheEndWhenTheStepOvershoots) {
    // 0.3 per frame towards an end 1 away: 0.3, 0.6, 0.9, then the last 0.1.
    GameObject* layer = One(engine,
                            R"({ "type": "MapMove", "startPotion": [0, 5, 0],
                                 "endPosition": [1, 0, 0], "speed": 3 })");
    for (int i = 0; i < 3; ++i) Step(0.1);
    EXPECT_NEAR(layer->transform.position().x, 0.9f, 1e-5f);
    Step(0.1);
    EXPECT_EQ(layer->transform.position(), glm::vec3(0, 5, 0));
}

TEST_F(Scenery, RotateTurnsWithGameTimeAndStandsStillAtTimeScaleZero) {
    GameObject* deco = One(engine, R"({ "type": "Rotate" })");
    Step(0.1);  // starts and turns by 10
    ASSERT_NEAR(deco->transform.localEulerAngles.z, 10, 1e-4f);
    engine.time.timeScale = 0;
    Run(2, 0.1);
    EXPECT_NEAR(deco->transform.localEulerAngles.z, 10, 1e-4f);
    engine.time.timeScale = 0.5f;
    Run(1, 0.1);
    EXPECT_NEAR(deco->transform.localEulerAngles.z, 60, 1e-3f) << "100 a second of game time";
}

TEST_F(Scenery, EditorGridSnapsToTheNearestMultipleHalvesToEven) {
    struct Case {
        float cell, x, y, wantX, wantY;
    };
    const Case cases[] = {
        {0, 0.33f, -0.51f, 0.4f, -0.6f},  // the default cell, 0.2
        {0.5f, 0.25f, 0.75f, 0, 1},       // quotients 0.5 and 1.5: to 0 and 2
        {0.5f, -0.25f, -0.75f, 0, -1},    // the same below zero
        {1, 2.5f, 3.5f, 2, 4},           {1, 2.49f, -2.51f, 2, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell << " at " << c.x << ", " << c.y);
        const std::string cell = c.cell > 0 ? R"(, "cell_size": )" + std::to_string(c.cell) : "";
        GameObject* deco =
            One(engine, R"({ "type": "EditorGrid")" + cell + " }",
                fmt::format("[{}, {}, 3]", std::to_string(c.x), std::to_string(c.y)).c_str());
        Step(0.02);
        const glm::vec3 p = deco->transform.position();
        EXPECT_FLOAT_EQ(p.x, c.wantX);
        EXPECT_FLOAT_EQ(p.y, c.wantY);
        EXPECT_EQ(p.z, 3) << "z is left alone";
        engine.Destroy(deco);
    }
}

}  // namespace
}  // namespace pg::test
