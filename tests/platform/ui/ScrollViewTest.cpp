// Scrolling by drag: the content follows the finger, stops at both ends,
// glides on after release with inertia, and a scroll is never a click; and
// by the mouse wheel over the view.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"

namespace pg {
namespace {

// A 400x400 view at (160,440)-(560,840) over 1200 units of content: 800 to scroll.
struct ScrollScene : test::UiScene {
    ScrollView* view;
    RectTransform* content;
    Button* button;
    int clicks = 0;
    ScrollScene() {
        GameObject* v = Element("Scroll", nullptr, {0, 0}, {400, 400});
        v->AddComponent<Image>();
        view = v->AddComponent<ScrollView>();
        GameObject* c = Element("Content", v, {0, 0}, {400, 1200}, {0.5f, 1});
        content = c->GetComponent<RectTransform>();
        content->pivot = {0.5f, 1};
        view->content = content;
        // A button near the content's top.
        GameObject* b = Element("Level1", c, {0, -100}, {200, 100}, {0.5f, 1});
        b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
    }
    float ContentBottom() const { return content->CanvasRect().min.y; }
    float ContentTop() const { return content->CanvasRect().max.y; }
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        Press(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }
};

TEST(ScrollView, ContentFollowsTheFingerAndClampsAtBothEnds) {
    ScrollScene s;
    s.view->inertia = false;
    s.Step();
    EXPECT_FLOAT_EQ(s.ContentTop(), 840);  // starts at the top

    s.Drag({360, 500}, {360, 700}, 5);  // up 200: the content moves up with it
    EXPECT_NEAR(s.ContentTop(), 1040, 1e-2);
    EXPECT_NEAR(s.view->verticalNormalizedPosition, 0.75f, 1e-4);

    s.Drag({360, 800}, {360, 460}, 4);  // down 340: only 200 are left
    EXPECT_FLOAT_EQ(s.view->verticalNormalizedPosition, 1);
    EXPECT_NEAR(s.ContentTop(), 840, 1e-2);

    s.Drag({360, 450}, {360, 830}, 4);
    s.Drag({360, 450}, {360, 830}, 4);
    s.Drag({360, 450}, {360, 830}, 4);  // 1140 up: clamped at the bottom
    EXPECT_FLOAT_EQ(s.view->verticalNormalizedPosition, 0);
    EXPECT_NEAR(s.ContentBottom(), 440, 1e-2);
    for (int i = 0; i < 10; ++i) s.Step();
    EXPECT_NEAR(s.ContentBottom(), 440, 1e-2);  // no inertia: it stays
}

TEST(ScrollView, TheMouseWheelScrollsTheViewUnderThePointerOnly) {
    ScrollScene s;
    s.Step();
    s.Step({InputEvent::Wheel({360, 640}, -2)});  // two notches down: show what is below
    EXPECT_NEAR(s.ContentTop(), 840 + 2 * ScrollView::kWheelStep, 1e-2);
    s.Step({InputEvent::Wheel({360, 640}, 0.5f)});  // a smooth wheel's half notch back
    EXPECT_NEAR(s.ContentTop(), 840 + 1.5f * ScrollView::kWheelStep, 1e-2);
    s.Step({InputEvent::Wheel({40, 100}, -3)});  // outside the view: nothing
    EXPECT_NEAR(s.ContentTop(), 840 + 1.5f * ScrollView::kWheelStep, 1e-2);
    s.Step({InputEvent::Wheel({360, 640}, 40)});  // far up: held at the top
    EXPECT_FLOAT_EQ(s.view->verticalNormalizedPosition, 1);
    EXPECT_EQ(s.clicks, 0);
}

TEST(ScrollView, InertiaGlidesThenStopsWithinRange) {
    ScrollScene s;
    s.view->verticalNormalizedPosition = 0.5f;
    s.Step();
    s.Drag({360, 500}, {360, 620}, 4);  // a quick throw up
    const float released = s.view->verticalNormalizedPosition;
    EXPECT_GT(s.view->Velocity(), 0);
    s.Step();
    s.Step();
    EXPECT_LT(s.view->verticalNormalizedPosition, released);  // still moving the same way
    for (int i = 0; i < 600 && s.view->Velocity() != 0; ++i) s.Step();
    EXPECT_EQ(s.view->Velocity(), 0);
    EXPECT_GE(s.view->verticalNormalizedPosition, 0);
    EXPECT_LE(s.view->verticalNormalizedPosition, 1);
    const float rest = s.view->verticalNormalizedPosition;
    s.Step();
    EXPECT_EQ(s.view->verticalNormalizedPosition, rest);

    // A touch catches a glide.
    s.Drag({360, 500}, {360, 620}, 4);
    s.Press({360, 600});
    EXPECT_EQ(s.view->Velocity(), 0);
}

TEST(ScrollView, PositionSetByCodeMovesTheContent) {
    ScrollScene s;
    s.Step();
    s.view->verticalNormalizedPosition = 0;
    s.Step();
    EXPECT_NEAR(s.ContentBottom(), 440, 1e-2);
    s.view->verticalNormalizedPosition = 2;  // out of range is clamped
    s.Step();
    EXPECT_FLOAT_EQ(s.view->verticalNormalizedPosition, 1);
    EXPECT_NEAR(s.ContentTop(), 840, 1e-2);
}

TEST(ScrollView, ADragIsNotAClickButATapIs) {
    ScrollScene s;
    s.Step();
    const glm::vec2 onButton{360, 840 - 150};
    s.Drag(onButton, onButton + glm::vec2(0, 60), 3);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_TRUE(s.view->verticalNormalizedPosition < 1);
    s.view->verticalNormalizedPosition = 1;
    s.view->inertia = false;
    s.Step();
    s.Drag(onButton, onButton + glm::vec2(4, 5), 2);  // a wobble under the threshold
    EXPECT_EQ(s.clicks, 1);
}

TEST(ScrollView, ContentClippedByTheViewIsNotHit) {
    ScrollScene s;
    s.content->gameObject()->AddComponent<Image>();
    s.Step();
    UiSystem& ui = s.engine.Get<UiSystem>();
    // The content reaches below the view; there it is hidden and cannot be hit.
    EXPECT_TRUE(ui.PointerOverUi({360, 700}));
    EXPECT_FALSE(ui.PointerOverUi({360, 400}));
    s.view->verticalNormalizedPosition = 0;  // the button scrolls up out of the view
    s.Step();
    EXPECT_FALSE(ui.PointerOverUi({360, 840 + 800 - 150}));
    EXPECT_EQ(ui.Raycast({360, 700})->gameObject()->name, "Content");
}

}  // namespace
}  // namespace pg
