// Labels render their texture only when what they show changes.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/ui/Text.h"

namespace pg {
namespace {

// Drives Text labels through UiScene frames and reads what reached the RecordingDevice: textures
// created and released, the last text style, and the quads drawn. The creation and release counts
// run on from frame to frame, so each check depends on the steps before it. A change to a label
// shows up only after the next Step. The later tests cover ownership of textures between copies
// and the placement of the text box for each anchor.
TEST(Text, RendersOnlyWhenItsLookChanges) {
    test::UiScene ui;
    auto* label = ui.Element("score", nullptr, {0, 0}, {400, 80})->AddComponent<Text>();
    label->text = "Score 0";
    label->fontSize = 32;
    // Three frames with nothing changed must share one texture.
    for (int i = 0; i < 3; ++i) ui.Step();
    EXPECT_EQ(ui.device.textsCreated, 1);

    label->text = std::string("Score ") + "0";  // same text, new string
    ui.Step();
    EXPECT_EQ(ui.device.textsCreated, 1);

    label->text = "Score 10";
    ui.Step();
    ui.Step();
    EXPECT_EQ(ui.device.textsCreated, 2);
    EXPECT_EQ(ui.device.texturesReleased, 1);  // the old one goes at once
    ASSERT_NE(ui.device.Find("text:Score 10"), nullptr);

    label->color.a = 0.5f;  // fades are applied when drawing
    ui.Step();
    EXPECT_EQ(ui.device.textsCreated, 2);
    EXPECT_FLOAT_EQ(ui.device.Find("text:Score 10")->quad.color.a, 0.5f);

    // Alpha stays at 0.5 while green and blue change, so this one does re-render. The style gets
    // alpha 1, as the fade is left to the quad.
    label->color = {1, 0, 0, 0.5f};
    ui.Step();
    EXPECT_EQ(ui.device.textsCreated, 3);
    EXPECT_EQ(ui.device.lastStyle.color, glm::vec4(1, 0, 0, 1));

    label->fontSize = 40;
    ui.Step();
    EXPECT_EQ(ui.device.textsCreated, 4);
    EXPECT_EQ(ui.device.lastStyle.pixelSize, 40);

    label->outline = true;
    ui.Step();
    EXPECT_EQ(ui.device.textsCreated, 5);

    // A sharper screen needs more pixels per letter.
    ui.device.size = {1440, 2560};
    ui.Step();
    EXPECT_EQ(ui.device.textsCreated, 6);
    // The screen doubled from 720x1280, so 40 units become 80 pixels and the 400-unit width wraps
    // at 800.
    EXPECT_EQ(ui.device.lastStyle.pixelSize, 80);
    EXPECT_EQ(ui.device.lastStyle.wrapWidth, 800);

    // Hiding a label and showing it again keeps its texture, so the count stays at 6.
    label->gameObject()->SetActive(false);
    ui.Step();
    label->gameObject()->SetActive(true);
    ui.Step();
    ui.Step();
    EXPECT_EQ(ui.device.textsCreated, 6);
}

TEST(Text, ACopyRendersItsOwnAndReleasesItOnDestroy) {
    test::UiScene ui;
    GameObject* g = ui.Element("label", nullptr, {0, 0}, {400, 80});
    g->AddComponent<Text>()->text = "Hi";
    ui.Step();
    GameObject* copy = ui.engine.Instantiate(*g, &ui.canvas->transform);
    ui.Step();
    // One for the original and one for the copy: equal text does not share a texture.
    EXPECT_EQ(ui.device.textsCreated, 2);
    copy->GetComponent<Text>()->text = "Bye";
    ui.Step();
    EXPECT_NE(ui.device.Find("text:Hi"), nullptr);  // the original's texture untouched
    EXPECT_NE(ui.device.Find("text:Bye"), nullptr);
    // Taken after the change to "Bye", so that only the copy's destruction counts in the
    // difference.
    const int released = ui.device.texturesReleased;
    ui.engine.Destroy(copy);
    ui.Step();  // freed at the frame's end
    ui.Step();  // released at the next draw
    EXPECT_EQ(ui.device.texturesReleased, released + 1);
    EXPECT_NE(ui.device.Find("text:Hi"), nullptr);
}

TEST(Text, AlignmentPlacesTheTextInItsRect) {
    struct Case {
        TextAnchor anchor;
        float left, top;  // expected top-left of the text box, screen pixels
    };
    // Rect (160,600)-(560,680) on the canvas; "abcd" at 40 px is 80x40 here.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 160, 1280 - 680},  {TextAnchor::MiddleCenter, 320, 1280 - 660},
        {TextAnchor::LowerRight, 480, 1280 - 640}, {TextAnchor::MiddleLeft, 160, 1280 - 660},
        {TextAnchor::UpperRight, 480, 1280 - 680},
    };
    // A fresh scene per case keeps the draws and the last style of one anchor apart from the next.
    for (const Case& c : cases) {
        test::UiScene ui;
        auto* t = ui.Element("t", nullptr, {0, 0}, {400, 80})->AddComponent<Text>();
        t->text = "abcd";
        t->fontSize = 40;
        t->alignment = c.anchor;
        ui.Step();
        ASSERT_EQ(ui.device.draws.size(), 1u);
        const DrawQuad& q = ui.device.draws[0].quad;
        EXPECT_NEAR(q.centre.x - q.size.x / 2, c.left, 1e-3) << static_cast<int>(c.anchor);
        EXPECT_NEAR(q.centre.y - q.size.y / 2, c.top, 1e-3) << static_cast<int>(c.anchor);
        // Only the horizontal half of the anchor reaches the style; the vertical half shows in the
        // quad's position alone.
        EXPECT_EQ(ui.device.lastStyle.align,
                  c.anchor == TextAnchor::MiddleCenter ? TextAlign::Center
                  : c.anchor == TextAnchor::LowerRight || c.anchor == TextAnchor::UpperRight
                      ? TextAlign::Right
                      : TextAlign::Left);
    }
}

}  // namespace
}  // namespace pg
