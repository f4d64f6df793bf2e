// Retained drawing (a window's way): each frame must come out exactly as the
// same draws made whole on a fresh output, while only the part that changed
// is drawn again. Two offscreen devices draw the same frames, one retained,
// and their pixels are compared after every frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Assets.h"
#include "platform/render/SpriteInfo.h"

namespace pg {
namespace {

// What a frame draws, in order: sprites at their raster's own size (a copy
// one to one is the same pixels whatever the clip), plain rects, a clip.
struct Item {
    std::string sprite;  // empty: a plain rect
    glm::vec2 centre{0, 0};
    glm::vec2 size{0, 0};  // a plain rect's
    glm::vec4 color{1, 1, 1, 1};
    float angle = 0;
    bool clipped = false;  // drawn inside `Scene::clip`
};

struct Scene {
    glm::vec4 bars{0, 0, 0, 1};  // cleared first
    std::vector<Item> items;
    ClipRect clip{20, 20, 120, 120};
};

void DrawScene(SdlRenderDevice& device, const Scene& scene) {
    device.BeginFrame();
    device.Clear(scene.bars);
    for (const Item& it : scene.items) {
        device.SetClip(it.clipped ? &scene.clip : nullptr);
        DrawQuad q;
        q.centre = it.centre;
        q.color = it.color;
        q.angle = it.angle;
        TextureId id = 0;
        if (it.sprite.empty()) {
            q.size = it.size;
        } else {
            id = device.SpriteTexture(it.sprite, {40, 40});
            q.size = glm::vec2(device.TextureSize(id));
        }
        device.Draw(id, q);
    }
    device.SetClip(nullptr);
}

TEST(RetainedDraw, EveryFrameIsAsDrawnWholeAndOnlyWhatChangedIsDrawnAgain) {
    Assets::SetRoots({PG_TEST_DIR "/platform/render/fixtures"});
    SpriteInfo::ClearCache();
    auto whole = SdlRenderDevice::Offscreen(200, 200);
    auto kept = SdlRenderDevice::Offscreen(200, 200);
    ASSERT_TRUE(whole && kept);
    kept->SetRetained(true);
    ASSERT_TRUE(kept->Retained());

    Scene scene;
    scene.items = {
        {"", {100, 100}, {200, 200}, {0.1f, 0.1f, 0.3f, 1}},  // the backdrop
        {"red_square", {50, 50}},
        {"two_tone", {120, 150}},
        {"red_dot", {150, 60}, {}, {1, 1, 1, 0.5f}},
        {"", {100, 100}, {200, 200}, {0, 0, 0, 0.4f}},  // a veil over all of it
        {"half_veil", {60, 140}, {}, {1, 1, 1, 1}, 0, true},
    };
    struct Step {
        const char* what;
        std::function<void(Scene&)> change;
        double mostRedrawn;  // the share of the output drawn again, at most
    };
    const std::vector<Step> steps = {
        {"nothing changed", [](Scene&) {}, 0},
        {"a sprite moved", [](Scene& s) { s.items[1].centre += glm::vec2(7, 3); }, 0.15},
        {"a tint under the veil",
         [](Scene& s) {
             s.items[2].color = {1, 0.5f, 0.5f, 1};
         },
         0.15},
        {"a sprite turned", [](Scene& s) { s.items[3].angle = 30; }, 0.15},
        {"a sprite drawn in the middle",
         [](Scene& s) {
             s.items.insert(s.items.begin() + 2, Item{"red_dot", {100, 100}});
         },
         1},
        {"the same again", [](Scene&) {}, 0},
        {"a sprite gone", [](Scene& s) { s.items.erase(s.items.begin() + 2); }, 1},
        {"the clip moved", [](Scene& s) { s.clip.x += 30; }, 0.6},
        {"the bars recoloured",
         [](Scene& s) {
             s.bars = {0.5f, 0, 0, 1};
         },
         1},
        {"the veil lifted", [](Scene& s) { s.items[4].color.a = 0; }, 1},
        {"still", [](Scene&) {}, 0},
    };
    std::vector<uint8_t> a, b;
    // A quarter of a second's frames first, so the sizes drawn have their
    // own rasters (which change the draws once).
    for (int frame = 0; frame < 15; ++frame) {
        DrawScene(*whole, scene);
        DrawScene(*kept, scene);
    }
    ASSERT_TRUE(whole->ReadPixels(a));
    ASSERT_TRUE(kept->ReadPixels(b));
    EXPECT_TRUE(a == b);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(scene);
        DrawScene(*whole, scene);
        DrawScene(*kept, scene);
        ASSERT_TRUE(whole->ReadPixels(a));
        ASSERT_TRUE(kept->ReadPixels(b));
        EXPECT_TRUE(a == b) << "the retained frame differs from the one drawn whole";
        EXPECT_LE(kept->LastRedrawnShare(), step.mostRedrawn);
    }
}

// A texture let go of while the frame that drew it waits is still drawn
// with that frame, and another picture made next in its slot, drawn at the
// same place and size, is not taken for the old one by the next frame.
TEST(RetainedDraw, ATextureLetGoOfMidFrameIsDrawnAndItsSlotsNextPictureIsNew) {
    Assets::SetRoots({PG_TEST_DIR "/platform/render/fixtures"});
    auto whole = SdlRenderDevice::Offscreen(100, 100);
    auto kept = SdlRenderDevice::Offscreen(100, 100);
    ASSERT_TRUE(whole && kept);
    kept->SetRetained(true);
    const auto frame = [](SdlRenderDevice& device, const char* text) {
        device.BeginFrame();
        device.Clear({0, 0, 0, 1});
        TextStyle style;
        style.pixelSize = 30;
        const TextureId id = device.CreateText(text, style);
        DrawQuad q;
        q.centre = {50, 50};
        q.size = glm::vec2(device.TextureSize(id));
        device.Draw(id, q);
        device.ReleaseTexture(id);
        return id;
    };
    std::vector<uint8_t> a, b;
    for (const char* text : {"AB", "BA"}) {
        SCOPED_TRACE(text);
        frame(*whole, text);
        const TextureId id = frame(*kept, text);
        ASSERT_TRUE(whole->ReadPixels(a));
        ASSERT_TRUE(kept->ReadPixels(b));
        size_t lit = 0;
        for (size_t i = 0; i < a.size(); i += 4) lit += a[i] > 128;
        EXPECT_GT(lit, 50u) << "the text is drawn, though let go of after its draw";
        EXPECT_TRUE(a == b);
        EXPECT_EQ(id, 1u) << "each text in the same slot";
    }
}

}  // namespace
}  // namespace pg
