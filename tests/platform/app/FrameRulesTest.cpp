// Two rules of the frame that play leans on: one frame's game time is at
// most a third of a second, however long the frame really took; and the
// drag of the object under the finger comes after the physics steps and
// before the frame's updates, so what a drag moved is where every Update of
// that frame sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Frame.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"

namespace pg {
namespace {

// What one frame handed its behaviours.
struct Seen {
    std::vector<std::string> calls;
    float updateDelta = -1;
    int fixedSteps = 0;
    glm::vec3 positionInUpdate{0};
};

struct Recorder : Behaviour {
    Seen* seen = nullptr;
    void FixedUpdate() override {
        ++seen->fixedSteps;
        seen->calls.push_back("fixed");
    }
    // As the ship's drag does: the object follows the finger.
    void OnMouseDrag() override {
        seen->calls.push_back("drag");
        transform().localPosition.y += 1;
    }
    void Update() override {
        seen->calls.push_back("update");
        seen->updateDelta = Time::deltaTime();
        seen->positionInUpdate = transform().localPosition;
    }
};

// An object under the centre of a 720x1280 window, and one without a
// collider whose Update comes after it.
struct FrameRules : ::testing::Test {
    Engine engine;
    Seen dragged, watcher;
    GameObject* ship = nullptr;

    void SetUp() override {
        CurrentScreen().width = 720;
        CurrentScreen().height = 1280;
        engine.CreateObject("camera")->AddComponent<Camera>()->transform().localPosition = {0, 0,
                                                                                            -10};
        ship = engine.CreateObject("ship");
        ship->AddComponent<CircleCollider2D>()->radius = 0.5f;
        ship->AddComponent<Recorder>()->seen = &dragged;
        GameObject* other = engine.CreateObject("watcher");
        other->AddComponent<Recorder>()->seen = &watcher;
        RunFrame(engine, 0.02, {});  // everything started
    }
    void Frame(double realDelta, std::vector<InputEvent> events = {}) {
        dragged = {};
        watcher = {};
        RunFrame(engine, realDelta, events);
    }
};

TEST_F(FrameRules, AFramesGameTimeIsAtMostAThirdOfASecond) {
    struct Case {
        double realDelta;
        float timeScale;
        double gameDelta;
        int fixedSteps;  // of 0.02 s each, the remainder carried on
    };
    for (const Case& c : {Case{0.25, 1, 0.25, 12}, Case{5, 1, 1.0 / 3, 16},
                          Case{3600, 0.5f, 1.0 / 6, 8}, Case{1.0 / 3, 1, 1.0 / 3, 16}}) {
        SCOPED_TRACE(c.realDelta);
        Time::SetTimeScale(c.timeScale);
        engine.time.accumulator = 0;
        const double before = engine.time.time;
        const double realBefore = engine.time.unscaledTime;
        Frame(c.realDelta);
        EXPECT_NEAR(watcher.updateDelta, c.gameDelta, 1e-6);
        EXPECT_NEAR(engine.time.time - before, c.gameDelta, 1e-9);
        EXPECT_EQ(watcher.fixedSteps, c.fixedSteps);
        // Real time is not capped: the wheel and the adverts run on it.
        EXPECT_NEAR(engine.time.unscaledTime - realBefore, c.realDelta, 1e-9);
        EXPECT_NEAR(engine.time.unscaledDeltaTime, c.realDelta, 1e-3);
    }
}

TEST_F(FrameRules, TheDragComesAfterThePhysicsStepsAndBeforeTheUpdates) {
    const glm::vec2 centre{360, 640};
    Frame(0.04, {InputEvent::PointerDown(centre)});
    EXPECT_EQ(dragged.calls, (std::vector<std::string>{"fixed", "fixed", "drag", "update"}));
    EXPECT_EQ(dragged.positionInUpdate.y, 1) << "its own Update sees where the drag put it";
    // Held over later frames: each drag, then every Update of the frame.
    Frame(0.02, {InputEvent::PointerMove(centre + glm::vec2(0, 100))});
    EXPECT_EQ(dragged.calls, (std::vector<std::string>{"fixed", "drag", "update"}));
    EXPECT_EQ(dragged.positionInUpdate.y, 2);
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"fixed", "update"}));
    Frame(0.02, {InputEvent::PointerUp(centre)});
    EXPECT_EQ(dragged.calls, (std::vector<std::string>{"fixed", "update"})) << "released";
}

}  // namespace
}  // namespace pg
