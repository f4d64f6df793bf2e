// Where anchors, pivots, offsets, sizes and the object's scale and rotation
// put an element, in canvas units.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace pg {
namespace {

// Checks the layout arithmetic for UI elements against rects worked out by hand. Each table row
// places a child in a fixed panel, reads its rect straight from the RectTransform, then draws it
// and checks that the quad agrees after the switch from y up to y down. A last test changes the
// screen's shape and checks that elements tied to the top and bottom edges follow the canvas
// height.
struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    float scale = 1;
    float rotation = 0;
    glm::vec2 min, max;  // expected canvas rect (its bounding box when turned)
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Anchoring : public ::testing::TestWithParam<Case> {};

// Inside a 400x300 panel centred on the 720x1280 canvas: (160,490)-(560,790).
TEST_P(Anchoring, RectInCanvasUnits) {
    const Case& c = GetParam();
    test::UiScene ui;
    GameObject* panel = ui.Element("panel", nullptr, {0, 0}, {400, 300});
    // A plain object between panel and child fills the panel.
    GameObject* holder = ui.engine.CreateObject("holder", &panel->transform);
    GameObject* child = ui.engine.CreateObject("child", &holder->transform);
    auto* rt = child->AddComponent<RectTransform>();
    // Anchors are fractions of the parent's rect. Where min and max are equal, sizeDelta is the
    // size itself; where they differ, it is added to the stretch between them:
    // stretch_with_margins is 400 - 20 = 380 wide, from 170 to 550.
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    // The pivot is the point of the element that lands on anchor plus position. In top_right_inset
    // the anchor is (560,790), the offset (-10,-20) leads to (550,770), and pivot (1,1) makes that
    // the upper right corner.
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    child->transform.localScale = {c.scale, c.scale, 1};
    child->transform.localEulerAngles.z = c.rotation;
    // Read before any frame has run, so the rect has to be worked out on demand from the values
    // just set.
    const UiRect r = rt->CanvasRect();
    EXPECT_NEAR(r.min.x, c.min.x, 1e-3) << c.name;
    EXPECT_NEAR(r.min.y, c.min.y, 1e-3) << c.name;
    EXPECT_NEAR(r.max.x, c.max.x, 1e-3) << c.name;
    EXPECT_NEAR(r.max.y, c.max.y, 1e-3) << c.name;

    // The drawn quad covers the same rect (screen y down).
    child->AddComponent<Image>();
    ui.Step();
    // Panel and holder carry no image, so the child's quad is the only draw.
    ASSERT_EQ(ui.device.draws.size(), 1u);
    const DrawQuad& q = ui.device.draws[0].quad;
    EXPECT_NEAR(q.centre.x, (c.min.x + c.max.x) / 2, 1e-3) << c.name;
    // Flips y on the 1280-unit canvas: bottom_left_offset has its middle at 535, drawn at 745. The
    // middle of the bounding box is also that of the turned rect, so the rotated row needs no
    // special case.
    EXPECT_NEAR(q.centre.y, 1280 - (c.min.y + c.max.y) / 2, 1e-3) << c.name;
    EXPECT_NEAR(q.angle, c.rotation, 1e-3) << c.name;
}

// Scale and rotation work about the pivot: 50 units at scale 2 grow from (160,490) to (260,590),
// and 100x50 turned by 90 degrees about (360,640) takes up 50x100. top_strip stretches sideways
// only, so its 60 is a plain height below 790 - 10 = 780.
INSTANTIATE_TEST_SUITE_P(
    Table, Anchoring,
    ::testing::Values(
        Case{"centre",
             {.5f, .5f},
             {.5f, .5f},
             {.5f, .5f},
             {0, 0},
             {100, 50},
             1,
             0,
             {310, 615},
             {410, 665}},
        Case{"bottom_left_offset",
             {0, 0},
             {0, 0},
             {0, 0},
             {10, 20},
             {100, 50},
             1,
             0,
             {170, 510},
             {270, 560}},
        Case{"top_right_inset",
             {1, 1},
             {1, 1},
             {1, 1},
             {-10, -20},
             {100, 50},
             1,
             0,
             {450, 720},
             {550, 770}},
        Case{"stretch_with_margins",
             {0, 0},
             {1, 1},
             {.5f, .5f},
             {0, 0},
             {-20, -40},
             1,
             0,
             {170, 510},
             {550, 770}},
        Case{
            "top_strip", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 60}, 1, 0, {160, 720}, {560, 780}},
        Case{"pivot_top_left",
             {.5f, .5f},
             {.5f, .5f},
             {0, 1},
             {0, 0},
             {100, 50},
             1,
             0,
             {360, 590},
             {460, 640}},
        Case{"scaled_about_pivot",
             {0, 0},
             {0, 0},
             {0, 0},
             {0, 0},
             {50, 50},
             2,
             0,
             {160, 490},
             {260, 590}},
        Case{"turned_about_centre",
             {.5f, .5f},
             {.5f, .5f},
             {.5f, .5f},
             {0, 0},
             {100, 50},
             1,
             90,
             {335, 590},
             {385, 690}}),
    [](const ::testing::TestParamInfo<Case>& tested) { return std::string(tested.param.name); });

TEST(Anchoring, CanvasHeightFollowsTheScreenShape) {
    test::UiScene ui;
    GameObject* top = ui.Element("top", nullptr, {0, -20}, {200, 100}, {0.5f, 1});
    auto* rt = top->GetComponent<RectTransform>();
    // Pivot on the top edge, so the offset of -20 sets that edge 20 units below the canvas top,
    // whatever the element's height.
    rt->pivot = {0.5f, 1};
    GameObject* bottom = ui.Element("bottom", nullptr, {0, 20}, {200, 100}, {0.5f, 0});
    bottom->GetComponent<RectTransform>()->pivot = {0.5f, 0};
    struct Shape {
        int w, h;
        // The canvas stays 720 wide and its height follows the screen within limits: 1080x2400
        // gives 720 * 2400 / 1080 = 1600, 720x2000 would give 2000 but is held at 1600, and the
        // wide 1280x720 is held at 1280.
        float canvasHeight;
    } shapes[] = {{720, 1280, 1280}, {1080, 2400, 1600}, {1280, 720, 1280}, {720, 2000, 1600}};
    for (const Shape& s : shapes) {
        // No frame is run after the change, so CanvasRect must use the current screen and not a
        // size kept from an earlier layout.
        CurrentScreen().width = s.w;
        CurrentScreen().height = s.h;
        EXPECT_FLOAT_EQ(rt->CanvasRect().max.y, s.canvasHeight - 20) << s.w << "x" << s.h;
        EXPECT_FLOAT_EQ(bottom->GetComponent<RectTransform>()->CanvasRect().min.y, 20);
        // Half of 720 less half of the element's 200: the left edge stays put for every shape.
        EXPECT_FLOAT_EQ(rt->CanvasRect().min.x, 260);
    }
}

}  // namespace
}  // namespace pg
