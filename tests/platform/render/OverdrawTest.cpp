// What a draw covers, as the device counts it for overdraw; opaque rasters
// drawn without blending; large rasters made at the size drawn.
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Assets.h"
#include "platform/render/SpriteInfo.h"

namespace pg {
namespace {

TEST(Overdraw, CoveredPixelsIsTheQuadCutToTheClip) {
    const ClipRect clip{0, 0, 100, 100};
    struct Case {
        const char* what;
        glm::vec2 centre, size;
        float angle;
        double pixels;
    } cases[] = {
        {"inside", {50, 50}, {20, 10}, 0, 200},
        {"half outside the left side", {0, 50}, {20, 10}, 0, 100},
        {"over a corner", {100, 100}, {40, 40}, 0, 400},
        {"wholly outside", {150, 50}, {20, 20}, 0, 0},
        {"larger than the clip", {50, 50}, {300, 300}, 0, 10000},
        {"turned, inside", {50, 50}, {20, 10}, 30, 200},
        // A square turned 45 degrees about the clip's corner: a quarter shows.
        {"turned over a corner", {0, 0}, {40, 40}, 45, 400},
        // Its corners reach past the clip on all sides: the clip's area.
        {"turned, covering", {50, 50}, {200, 200}, 45, 10000},
        {"turned, outside", {-50, 50}, {20, 20}, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawQuad q;
        q.centre = c.centre;
        q.size = c.size;
        q.angle = c.angle;
        EXPECT_NEAR(CoveredPixels(q, clip), c.pixels, 0.01);
    }
    DrawQuad q;
    q.centre = {5, 5};
    q.size = {10, 10};
    EXPECT_EQ(CoveredPixels(q, {0, 0, 0, 0}), 0) << "an empty clip";
}

class OverdrawDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        Assets::SetRoots({PG_TEST_DIR "/platform/render/fixtures"});
        SpriteInfo::ClearCache();
        device = SdlRenderDevice::Offscreen(100, 100);
        ASSERT_TRUE(device);
    }
    DrawQuad At(glm::vec2 centre, glm::vec2 size, float alpha = 1) {
        DrawQuad q;
        q.centre = centre;
        q.size = size;
        q.color.a = alpha;
        return q;
    }
    std::unique_ptr<SdlRenderDevice> device;
};

TEST_F(OverdrawDevice, CountsThePixelsEachDrawWritesAndWhichItBlends) {
    const TextureId square = device->SpriteTexture("red_square", {40, 40});
    const TextureId dot = device->SpriteTexture("red_dot", {40, 40});
    EXPECT_TRUE(device->TextureOpaque(square)) << "it fills its whole canvas";
    EXPECT_FALSE(device->TextureOpaque(dot)) << "its corners are clear";

    device->ResetStats();
    device->Clear({0, 0, 1, 1});
    EXPECT_EQ(device->Stats().pixels, 10000);
    device->Draw(square, At({50, 50}, {40, 40}));        // overwrites
    device->Draw(dot, At({50, 50}, {40, 40}));           // blends
    device->Draw(square, At({50, 50}, {40, 40}, 0.5f));  // faded: blends
    device->Draw(square, At({100, 50}, {40, 40}));       // half of it shows
    device->Draw(square, At({300, 50}, {40, 40}));       // none of it: not drawn
    const ClipRect corner{0, 0, 50, 50};
    device->SetClip(&corner);
    device->Draw(0, At({50, 50}, {40, 40}, 0.5f));  // a plain quad, a quarter in the clip
    device->SetClip(nullptr);
    const DrawStats& stats = device->Stats();
    EXPECT_EQ(stats.draws, 6u);
    EXPECT_NEAR(stats.pixels, 10000 + 1600 * 3 + 800 + 400, 1);
    EXPECT_NEAR(stats.blendedPixels, 1600 * 2 + 400, 1);

    // The opaque square drawn without blending still shows as itself, and a
    // faded one over blue still blends.
    device->Clear({0, 0, 1, 1});
    device->Draw(square, At({25, 50}, {30, 30}));
    device->Draw(square, At({75, 50}, {30, 30}, 0.5f));
    std::vector<uint8_t> px;
    ASSERT_TRUE(device->ReadPixels(px));
    const auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * 100 + static_cast<size_t>(x)) * 4;
        return glm::ivec3(px[i], px[i + 1], px[i + 2]);
    };
    EXPECT_EQ(at(25, 50), glm::ivec3(255, 0, 0));
    EXPECT_NEAR(at(75, 50).x, 128, 2);
    EXPECT_NEAR(at(75, 50).z, 127, 2);
}

TEST_F(OverdrawDevice, LargeSpritesAreRasterisedAtTheSizeDrawnAndAccountedFor) {
    device = SdlRenderDevice::Offscreen(1024, 1024);  // shows them whole
    ASSERT_TRUE(device);
    const TextureId big = device->SpriteTexture("red_square", {700, 700});
    EXPECT_EQ(device->TextureSize(big), glm::ivec2(700, 700)) << "not a size step above it";
    EXPECT_EQ(device->SpriteTexture("red_square", {660, 660}), big) << "a little smaller";
    const TextureId bigger = device->SpriteTexture("red_square", {800, 800});
    EXPECT_NE(bigger, big);
    EXPECT_GE(device->TextureSize(bigger).x, 800);
    // Outgrown once, it is likely growing: the next raster is made ahead.
    EXPECT_GT(device->TextureSize(bigger).x, 850);
    const TextureId small = device->SpriteTexture("red_dot", {40, 40});

    const auto bytes = [&](TextureId id) {
        const glm::ivec2 s = device->TextureSize(id);
        return static_cast<size_t>(s.x) * static_cast<size_t>(s.y) * 4;
    };
    SdlRenderDevice::Memory m = device->MemoryUse();
    EXPECT_EQ(m.sprites, 3u);
    EXPECT_EQ(m.spriteBytes, bytes(big) + bytes(bigger) + bytes(small));
    const size_t peak = m.spriteBytes;
    device->ReleaseTexture(bigger);
    m = device->MemoryUse();
    EXPECT_EQ(m.spriteBytes, bytes(big) + bytes(small));
    EXPECT_EQ(m.spritePeak, peak);
    EXPECT_EQ(m.textBytes, 0u);
}

// As scenes change, large rasters nobody asked for since the last call go;
// small ones stay cached.
TEST_F(OverdrawDevice, StaleLargeRastersAreReleasedAndSmallOnesKept) {
    device = SdlRenderDevice::Offscreen(1024, 1024);  // shows them whole
    ASSERT_TRUE(device);
    const TextureId kept = device->SpriteTexture("red_square", {700, 700});
    const TextureId stale = device->SpriteTexture("two_tone", {800, 200});
    const TextureId small = device->SpriteTexture("red_dot", {40, 40});
    device->ReleaseStaleRasters();  // all were asked for: none goes
    EXPECT_EQ(device->LiveTextures(), 3u);
    EXPECT_EQ(device->SpriteTexture("red_square", {700, 700}), kept);
    const int made = device->SpriteRasterisations();
    device->ReleaseStaleRasters();
    EXPECT_EQ(device->LiveTextures(), 2u);
    EXPECT_EQ(device->TextureSize(stale), glm::ivec2(0, 0)) << "released";
    EXPECT_EQ(device->SpriteTexture("red_dot", {40, 40}), small) << "small rasters stay";
    EXPECT_EQ(device->SpriteRasterisations(), made);
    EXPECT_NE(device->SpriteTexture("two_tone", {800, 200}), 0u) << "made again when asked";
    EXPECT_EQ(device->SpriteRasterisations(), made + 1);
}

}  // namespace
}  // namespace pg
