// The letterbox: window pixels to world points for the shapes a window can
// take, and the drawing agrees with the input mapping.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RecordingDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TestFrame.h"

namespace pg {
namespace {

struct Case {
    const char* name;
    glm::ivec2 window;
    glm::vec2 camera;
    glm::vec2 screen;   // window pixel, origin bottom-left
    glm::vec2 world;    // expected
    ClipRect viewport;  // expected, top-left origin
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Letterbox : public ::testing::TestWithParam<Case> {};

TEST_P(Letterbox, WindowPointToWorldAndBack) {
    const Case& c = GetParam();
    Engine engine;
    GameObject* camObj = engine.CreateObject("Main Camera");
    camObj->transform.localPosition = {c.camera, -10};
    Camera* cam = camObj->AddComponent<Camera>();
    CurrentScreen().width = c.window.x;
    CurrentScreen().height = c.window.y;

    const glm::vec3 w = cam->ScreenToWorldPoint({c.screen, 0});
    EXPECT_NEAR(w.x, c.world.x, 1e-3) << c.name;
    EXPECT_NEAR(w.y, c.world.y, 1e-3) << c.name;
    const glm::vec3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2) << c.name;
    EXPECT_NEAR(back.y, c.screen.y, 1e-2) << c.name;

    // A sprite at that world point is drawn under that window pixel, and the
    // camera's colour fills exactly the viewport.
    GameObject* g = engine.CreateObject("dot");
    g->transform.localPosition = {w.x, w.y, 0};
    auto* s = g->AddComponent<SpriteRenderer>();
    s->sprite = "dot";
    s->size = {0.1f, 0.1f};
    test::RecordingDevice device;
    device.size = c.window;
    test::Frame(engine, &device);
    ASSERT_EQ(device.draws.size(), 1u) << c.name;
    EXPECT_NEAR(device.draws[0].quad.centre.x, c.screen.x, 1e-2) << c.name;
    EXPECT_NEAR(device.draws[0].quad.centre.y, c.window.y - c.screen.y, 1e-2) << c.name;
    ASSERT_FALSE(device.fills.empty());
    const ClipRect vp = device.fills.back().rect;
    EXPECT_EQ(vp.x, c.viewport.x) << c.name;
    EXPECT_EQ(vp.y, c.viewport.y) << c.name;
    EXPECT_EQ(vp.w, c.viewport.w) << c.name;
    EXPECT_EQ(vp.h, c.viewport.h) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Letterbox,
    ::testing::Values(
        // 9:16 fills the window: y -6.4..6.4.
        Case{"9:16 corner", {720, 1280}, {0, 0}, {0, 0}, {-3.6f, -6.4f}, {0, 0, 720, 1280}},
        Case{"9:16 centre", {720, 1280}, {0, 0}, {360, 640}, {0, 0}, {0, 0, 720, 1280}},
        Case{
            "9:16 camera moved", {720, 1280}, {1, 2}, {720, 1280}, {4.6f, 8.4f}, {0, 0, 720, 1280}},
        // 20:9 shows more sky: y -8..8 with the width unchanged.
        Case{"20:9 top right", {1080, 2400}, {0, 0}, {1080, 2400}, {3.6f, 8}, {0, 0, 1080, 2400}},
        Case{"20:9 quarter", {1080, 2400}, {0, 0}, {270, 600}, {-1.8f, -4}, {0, 0, 1080, 2400}},
        // Taller than 20:9: bars above and below, 200 px each.
        Case{"tall bottom edge", {720, 2000}, {0, 0}, {360, 200}, {0, -8}, {0, 200, 720, 1600}},
        // Landscape: the 9:16 viewport in the middle, bars at the sides.
        Case{"landscape left edge",
             {1280, 720},
             {0, 0},
             {437.5f, 0},
             {-3.6f, -6.4f},
             {438, 0, 405, 720}},
        Case{"landscape centre", {1280, 720}, {0, 0}, {640, 360}, {0, 0}, {438, 0, 405, 720}},
        Case{"landscape top right",
             {1280, 720},
             {0, 0},
             {842.5f, 720},
             {3.6f, 6.4f},
             {438, 0, 405, 720}}),
    [](const ::testing::TestParamInfo<Case>& tested) {
        std::string n = tested.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace pg
