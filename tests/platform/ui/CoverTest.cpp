// An opaque full-screen panel hides what is drawn before it: the world and
// the UI under it are not drawn at all.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace pg {
namespace {

// Builds a world sprite, a HUD image and a stretched panel with a button on it, runs one frame and
// compares the names the device drew, in order. Each row changes one thing about the panel: its
// picture, alpha, margins, canvas or group. A panel that hides removes only what would be drawn
// before it, so its own button stays, as does a HUD on a higher canvas.
TEST(UiCover, AnOpaqueFullScreenPanelHidesWhatIsDrawnBeforeIt) {
    struct Case {
        const char* what;
        const char* sprite;  // "" for a plain rect
        float alpha;
        glm::vec2 inset;      // canvas units cut from each side
        bool ownCanvasBelow;  // on a canvas under the HUD's, not above it
        bool faded;           // under a half-transparent canvas group
        bool hides;
    } cases[] = {
        {"an opaque picture", "backdrop", 1, {0, 0}, false, false, true},
        {"a plain rect", "", 1, {0, 0}, false, false, true},
        {"on a canvas under the HUD", "backdrop", 1, {0, 0}, true, false, true},
        {"a see-through picture", "glass", 1, {0, 0}, false, false, false},
        {"a faded picture", "backdrop", 0.9f, {0, 0}, false, false, false},
        {"under a faded group", "backdrop", 1, {0, 0}, false, true, false},
        {"short of the sides", "backdrop", 1, {10, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiScene ui;
        // The device counts only the pictures listed here as opaque, which is what makes "glass"
        // see-through.
        ui.device.opaque = {"backdrop"};
        ui.engine.CreateObject("Main Camera")->AddComponent<Camera>();
        GameObject* egg = ui.engine.CreateObject("egg");
        auto* eggSprite = egg->AddComponent<SpriteRenderer>();
        eggSprite->sprite = "egg";
        eggSprite->size = {1, 1};
        ui.Element("hud", nullptr, {0, 0}, {100, 100})->AddComponent<Image>()->sprite = "hud";
        // On the shared canvas the panel is added after the HUD image and so covers it; on a
        // canvas of order -1 it is drawn before the HUD.
        GameObject* host = c.ownCanvasBelow ? ui.AddCanvas("Under", -1) : ui.canvas;
        if (c.faded) {
            // Size zero with anchors stretched from corner to corner means exactly the parent's
            // size, so the group fills its canvas.
            host = ui.Element("group", host, {0, 0}, {0, 0});
            auto* rt = host->GetComponent<RectTransform>();
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            // The panel keeps its own alpha of 1 in this case; the group alone makes it
            // see-through.
            host->AddComponent<CanvasGroup>()->alpha = 0.5f;
        }
        // With stretched anchors the size is added to the parent's, so a margin on both sides
        // counts twice: an inset of 10 gives -20, and the panel is 700 of 720 units wide.
        GameObject* panel = ui.Element("panel", host, {0, 0}, -2.0f * c.inset);
        auto* rt = panel->GetComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        auto* image = panel->AddComponent<Image>();
        image->sprite = c.sprite;
        image->color.a = c.alpha;
        ui.Element("button", panel, {0, 0}, {200, 80})->AddComponent<Image>()->sprite = "button";

        ui.Step();
        const std::string drawnPanel = c.sprite;
        std::vector<std::string> drawn = c.ownCanvasBelow
                                             ? std::vector<std::string>{drawnPanel, "button", "hud"}
                                             : std::vector<std::string>{drawnPanel, "button"};
        // With nothing hidden the world comes first, then the UI from back to front.
        if (!c.hides) drawn = {"egg", "hud", drawnPanel, "button"};
        if (!c.hides && c.ownCanvasBelow) drawn = {"egg", drawnPanel, "button", "hud"};
        EXPECT_EQ(ui.device.Names(), drawn);
    }
}

}  // namespace
}  // namespace pg
