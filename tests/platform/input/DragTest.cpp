// Pointer capture: OnMouseDown / OnMouseDrag / OnMouseUp on the object a press
// began on, across frames, and the window-to-world mapping it goes through.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/Pool.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/FrameLoop.h"
#include "platform/render/Camera.h"

namespace pg {
namespace {

using E = InputEvent;
using Log = std::vector<std::string>;

// Writes "frame name message" for each pointer message its object gets,
// frames counted from a base the test sets.
class DragRecorder : public Behaviour {
  public:
    // Both pointers lead to members of the test and must be set before the first message, as Write
    // does not check them.
    Log* log = nullptr;
    // A pointer, so that a base changed after the object was made still takes effect, as happens
    // when one test runs several cases.
    const uint64_t* frameBase = nullptr;
    bool leaveOnDown = false;

    // Written before the object deactivates itself, so the press is on record even when
    // leaveOnDown is set.
    void OnMouseDown() override {
        Write("down");
        if (leaveOnDown) gameObject()->SetActive(false);
    }
    void OnMouseDrag() override { Write("drag"); }
    void OnMouseUp() override { Write("up"); }

  private:
    // With a frame count of 8 and a base of 6 this gives "2 ship drag". The subtraction is
    // unsigned, so the base must not be ahead of the count.
    void Write(const char* what) {
        log->push_back(std::to_string(Time::frameCount() - *frameBase) + " " + gameObject()->name +
                       " " + what);
    }
};

class DragTest : public testing::Test {
  protected:
    // The screen size is set for each test because the mapping test changes it. The camera sits at
    // z -10, so of two objects the one with the lower z is nearer, provided it is still in front
    // of the camera.
    DragTest() {
        CurrentScreen().width = 720;
        CurrentScreen().height = 1280;
        camera = engine.CreateObject("camera")->AddComponent<Camera>();
        camera->transform().localPosition = {0, 0, -10};
    }

    // With asTemplate the object is a dormant prototype for the pool; copies spawned from it write
    // to the same log through the recorder's pointers. Depth starts at 0, and callers that need
    // another set it afterwards.
    GameObject* Target(const char* name, glm::vec2 at, float radius = 0.5f,
                       bool asTemplate = false) {
        GameObject* g =
            asTemplate ? engine.CreateDormant(name, nullptr, true) : engine.CreateObject(name);
        g->transform.localPosition = {at, 0};
        g->AddComponent<CircleCollider2D>()->radius = radius;
        auto* recorder = g->AddComponent<DragRecorder>();
        recorder->log = &log;
        recorder->frameBase = &frameBase;
        return g;
    }
    // Window pixel of a world point at 720x1280: 100 pixels a unit, origin centred.
    static glm::vec2 Px(float x, float y) { return {360 + 100 * x, 640 + 100 * y}; }
    // An empty list still runs a whole frame, which is how tests observe a press that is held
    // without moving.
    void Frame(std::vector<InputEvent> events = {}) { test::RunFrame(engine, events); }
    // Empties the log as it returns it, so an expectation covers only messages since the previous
    // Take.
    Log Take() { return std::exchange(log, {}); }

    // Declared before the engine, and so destroyed after it: recorders living in the engine do not
    // outlast the log and base they point at.
    Log log;
    uint64_t frameBase = 0;
    Engine engine;
    Camera* camera = nullptr;
};

// The press lands 0.2 from the ship's centre, inside its radius of 0.5. A held press gives one
// drag a frame, starting in the frame of the press and needing no movement, while the release
// frame gives only the up.
TEST_F(DragTest, DownDragUpAcrossFrames) {
    Target("ship", {1, -2});
    Target("rock", {-1, 2});
    Frame({E::PointerDown(Px(1.2f, -2))});
    EXPECT_EQ(Take(), (Log{"1 ship down", "1 ship drag"}));
    Frame({E::PointerMove(Px(1.5f, -1))});
    Frame();
    EXPECT_EQ(Take(), (Log{"2 ship drag", "3 ship drag"}));
    Frame({E::PointerUp(Px(1.5f, -1))});
    Frame();
    EXPECT_EQ(Take(), (Log{"4 ship up"}));
    EXPECT_EQ(engine.Get<Input>().Captured(), nullptr);
}

// The drag is still sent between down and up, though press and release arrive together. The second
// frame shows that nothing trails behind.
TEST_F(DragTest, TapInsideOneFrameGivesAllThree) {
    Target("ship", {0, 0});
    Frame({E::PointerDown(Px(0, 0)), E::PointerUp(Px(0, 0))});
    Frame();
    EXPECT_EQ(Take(), (Log{"1 ship down", "1 ship drag", "1 ship up"}));
}

TEST_F(DragTest, DragStaysWithTheObjectOffItsCollider) {
    GameObject* ship = Target("ship", {0, 0});
    Target("rock", {2, 4});
    Frame({E::PointerDown(Px(0, 0))});
    Frame({E::PointerMove(Px(2, 4))});  // over the rock, which gets nothing
    EXPECT_EQ(engine.Get<Input>().Captured(), ship);
    Frame({E::PointerUp(Px(2, 4))});
    EXPECT_EQ(Take(), (Log{"1 ship down", "1 ship drag", "2 ship drag", "3 ship up"}));
}

// The press at (2, 2) is about 2.8 from the ship. Moving onto the ship while held must not start a
// capture, because only a press does.
TEST_F(DragTest, PressOnNothingCapturesNothing) {
    Target("ship", {0, 0});
    Frame({E::PointerDown(Px(2, 2))});
    Frame({E::PointerMove(Px(0, 0))});
    Frame({E::PointerUp(Px(0, 0))});
    EXPECT_EQ(Take(), Log{});
}

// Events are handled in order, so the ship gets its up before the rock gets its down, and that
// frame's drag goes to the rock alone.
TEST_F(DragTest, ReleaseAndNextPressInOneFrame) {
    Target("ship", {0, 0});
    Target("rock", {2, 0});
    Frame({E::PointerDown(Px(0, 0))});
    Frame({E::PointerUp(Px(0, 0)), E::PointerDown(Px(2, 0))});
    Frame();
    EXPECT_EQ(Take(), (Log{"1 ship down", "1 ship drag", "2 ship up", "2 rock down", "2 rock drag",
                           "3 rock drag"}));
}

TEST_F(DragTest, ObjectThatLeavesPlayLosesThePressForGood) {
    struct Case {
        const char* name;
        // Runs between the second and third frames. The lambdas capture nothing, which lets them
        // convert to a plain function pointer.
        void (*leave)(GameObject* g, GameObject* proto, Engine& e);
        Log expected;
    };
    const Case cases[] = {
        {"deactivated",
         [](GameObject* g, GameObject*, Engine&) { g->SetActive(false); },
         {"1 ship down", "1 ship drag", "2 ship drag"}},
        {"deactivated and back before the next frame",
         [](GameObject* g, GameObject*, Engine&) {
             g->SetActive(false);
             // The object is active again by the next frame, so checking only whether it is active
             // then would wrongly keep the press.
             g->SetActive(true);
         },
         {"1 ship down", "1 ship drag", "2 ship drag"}},
        {"recycled and respawned in the same place",
         [](GameObject* g, GameObject* proto, Engine& e) {
             e.pool.Recycle(g);
             // The pool hands back the same GameObject, so an unchanged pointer does not prove
             // that the press still belongs to it.
             ASSERT_EQ(e.pool.Spawn(proto, {0, 0, 0}), g);
         },
         {"1 ship down", "1 ship drag", "2 ship drag"}},
        {"only its collider switched off: still in play, keeps the press",
         [](GameObject* g, GameObject*, Engine&) {
             g->GetComponent<Collider2D>()->SetEnabled(false);
         },
         {"1 ship down", "1 ship drag", "2 ship drag", "3 ship drag", "4 ship up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* proto = Target("ship", {0, 0}, 0.5f, true);
        GameObject* ship = engine.pool.Spawn(proto, {0, 0, 0});
        // The engine keeps counting across cases and each case runs six frames, so the bases are
        // 0, 6, 12 and 18, and expected logs can start from 1.
        frameBase = engine.time.frameCount;
        Frame({E::PointerDown(Px(0, 0))});
        Frame();
        c.leave(ship, proto, engine);
        Frame();
        Frame({E::PointerUp(Px(0, 0))});
        Frame();
        EXPECT_EQ(Take(), c.expected);
        // Removes the ship and lets a frame pass, so the next case's press at the same point meets
        // only its own ship.
        engine.Destroy(ship);
        Frame();
    }
}

// Reactivating the ship before the release does not bring the press back, so neither a drag nor an
// up follows the down.
TEST_F(DragTest, ObjectLeavingInItsOwnMouseDownGetsNoDrag) {
    GameObject* ship = Target("ship", {0, 0});
    ship->GetComponent<DragRecorder>()->leaveOnDown = true;
    Frame({E::PointerDown(Px(0, 0))});
    ship->SetActive(true);
    Frame({E::PointerUp(Px(0, 0))});
    EXPECT_EQ(Take(), (Log{"1 ship down"}));
}

// All three circles cover the origin, at distances 9, 10 and 11 from the camera along z. The near
// one is created second, so neither first nor last created would pass.
TEST_F(DragTest, NearerObjectTakesThePress) {
    Target("far", {0, 0});
    Target("near", {0.3f, 0})->transform.localPosition.z = -1;
    Target("farther", {-0.3f, 0})->transform.localPosition.z = 1;
    Frame({E::PointerDown(Px(0, 0))});
    EXPECT_EQ(Take(), (Log{"1 near down", "1 near drag"}));
}

TEST_F(DragTest, WindowPixelsMapToTheWorldThroughTheLetterbox) {
    struct Case {
        const char* window;
        int width, height;
        glm::vec2 camera;
        glm::vec2 pixel;
        glm::vec2 world;
    };
    // The view is 7.2 units wide and 12.8 to 16 high, with bars beyond that range. At 720x1280,
    // pixel (90, 960) gives (90 - 360) / 100 = -2.7 and (960 - 640) / 100 = 3.2. At 720x1800 the
    // picture is 1600 pixels high, leaving bars of 100. At 1920x1080 a unit is 1080 / 12.8 =
    // 84.375 pixels, so the picture is 607.5 wide and starts at (1920 - 607.5) / 2 = 656.25.
    const Case cases[] = {
        {"9:16", 720, 1280, {0, 0}, {360, 640}, {0, 0}},
        {"9:16", 720, 1280, {0, 0}, {0, 0}, {-3.6f, -6.4f}},
        {"9:16", 720, 1280, {0, 0}, {720, 1280}, {3.6f, 6.4f}},
        {"9:16", 720, 1280, {0, 0}, {90, 960}, {-2.7f, 3.2f}},
        {"9:16, camera raised", 720, 1280, {0, 2}, {360, 640}, {0, 2}},
        {"20:9, more sky", 720, 1600, {0, 0}, {360, 800}, {0, 0}},
        {"20:9, more sky", 720, 1600, {0, 0}, {0, 1600}, {-3.6f, 8}},
        {"20:9, more sky", 720, 1600, {0, 0}, {720, 0}, {3.6f, -8}},
        {"20:9 at 1080", 1080, 2400, {0, 0}, {1080, 2400}, {3.6f, 8}},
        {"taller than 20:9, bars above and below", 720, 1800, {0, 0}, {360, 100}, {0, -8}},
        {"taller than 20:9, bars above and below", 720, 1800, {0, 0}, {360, 1700}, {0, 8}},
        {"landscape, side bars", 1920, 1080, {0, 0}, {960, 540}, {0, 0}},
        {"landscape, side bars", 1920, 1080, {0, 0}, {656.25f, 0}, {-3.6f, -6.4f}},
        {"landscape, side bars", 1920, 1080, {0, 0}, {1263.75f, 1080}, {3.6f, 6.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " at " + std::to_string(c.pixel.x) + "," +
                     std::to_string(c.pixel.y));
        CurrentScreen().width = c.width;
        CurrentScreen().height = c.height;
        camera->transform().localPosition = {c.camera, -10};
        const glm::vec3 w = camera->ScreenToWorldPoint({c.pixel, 0});
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);

        // A speck at the expected point takes the press; one a little off does not.
        GameObject* hit = Target("hit", c.world, 0.02f);
        // Its centre is about 0.07 from the press, well outside the 0.02 radius, so a small
        // mapping error would show up.
        GameObject* miss = Target("miss", c.world + glm::vec2(0.05f, 0.05f), 0.02f);
        Frame({E::PointerDown(c.pixel)});
        EXPECT_EQ(engine.Get<Input>().Captured(), hit);
        // The release and the clean-up keep a held press or leftover specks out of the next case,
        // as several cases use the same world point.
        Frame({E::PointerUp(c.pixel)});
        engine.Destroy(hit);
        engine.Destroy(miss);
        Frame();
    }
}

}  // namespace
}  // namespace pg
