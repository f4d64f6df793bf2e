// Real drawing with the software renderer: a tiny scene rendered headless,
// read back pixel by pixel and written to PNG; sprite rasterisation reuse;
// screen capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/app/RegisterPlatform.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteInfo.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TestFrame.h"
#include "platform/services/Application.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace pg {
namespace {

void UseFixtures() {
    Assets::SetRoots({PG_TEST_DIR "/platform/render/fixtures", PG_ASSETS_DIR});
    // Sprite sizes are cached across tests in one process, so the cache is dropped once the roots
    // change; otherwise a size remembered from other roots could be used here.
    SpriteInfo::ClearCache();
    UseSdlOffscreenDevices();
}

// A view of ReadPixels output: tightly packed rows of four bytes per pixel. The width must be that
// of the device read, and At checks no bounds. With width 200, At(145, 80) starts at byte (80 *
// 200 + 145) * 4 = 64580.
struct Pixels {
    std::vector<uint8_t> rgba;
    int width = 0;
    glm::ivec4 At(int x, int y) const {  // top-left origin
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

::testing::AssertionResult Near(glm::ivec4 got, glm::ivec3 want, int tolerance = 24) {
    // Each channel is compared on its own and alpha is dropped. At the default tolerance a red of
    // 231 still passes for 255, while 230 fails.
    const glm::ivec3 d = glm::abs(glm::ivec3(got) - want);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << got.x << "," << got.y << "," << got.z << ") wanted (" << want.x << ","
           << want.y << "," << want.z << ")";
}

TEST(OffscreenRender, TinySceneShowsSpritesWhereTheWorldPutsThem) {
    UseFixtures();
    // 200x320 is wider than 9:16: a 180x320 viewport with 10 px bars.
    HeadlessBackend backend(200, 320, true);
    ASSERT_NE(backend.Renderer(), nullptr);
    Engine engine;
    Camera* cam = engine.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 1, 1};

    // 180 px over 7.2 units: 25 px per unit.
    GameObject* square = engine.CreateObject("square");
    square->transform.localPosition = {1.8f, 3.2f, 0};  // -> pixel (10 + 90 + 45, 160 - 80)
    square->AddComponent<SpriteRenderer>()->sprite = "red_square";  // 100 px: one unit by default

    GameObject* bar = engine.CreateObject("bar");
    bar->transform.localPosition = {-1.8f, -3.2f, 0};  // -> pixel (55, 240)
    bar->transform.localEulerAngles.z = 90;            // counter-clockwise: its right end up
    bar->AddComponent<SpriteRenderer>()->sprite = "two_tone";

    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* badge = engine.CreateObject("badge", &canvas->transform);
    auto* rt = badge->AddComponent<RectTransform>();
    // With anchors and pivot all at zero, the badge's bottom-left corner sits on the canvas's. The
    // viewport starts at x 10, so the badge covers x 10 to 30 and y 300 to 320 in top-left pixels.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {80, 80};  // canvas scale 0.25: 20 px in the viewport's bottom-left corner
    badge->AddComponent<Image>()->color = {1, 1, 0, 1};

    test::Frame(engine, backend.Renderer());
    // ReadPixels fills only the bytes, so the row width is given here and has to match the back
    // end's 200.
    Pixels px{{}, 200};
    ASSERT_TRUE(backend.Renderer()->ReadPixels(px.rgba));

    EXPECT_TRUE(Near(px.At(145, 80), {255, 0, 0}));            // square centre
    // The square reaches 12.5 px from its centre each way: 10 px off is still red, 16 px off is
    // background.
    EXPECT_TRUE(Near(px.At(145 + 10, 80 - 10), {255, 0, 0}));  // inside its 25 px
    EXPECT_TRUE(Near(px.At(145 + 16, 80), {0, 0, 255}));       // just outside
    EXPECT_TRUE(Near(px.At(55, 240 - 15), {0, 255, 0}));       // turned bar: green end on top
    EXPECT_TRUE(Near(px.At(55, 240 + 15), {255, 0, 0}));
    // An unturned bar, four times as long as it is high, would reach 25 px sideways and cover this
    // point; turned, it reaches only 6.25 px.
    EXPECT_TRUE(Near(px.At(55 + 15, 240), {0, 0, 255}));  // 12.5 px wide after the turn
    EXPECT_TRUE(Near(px.At(20, 310), {255, 255, 0}));     // UI badge
    // Five pixels right of the badge's edge, so a badge drawn at the wrong canvas scale would show
    // up here.
    EXPECT_TRUE(Near(px.At(35, 310), {0, 0, 255}));
    // The bars take x 0 to 9 and 190 to 199. They stay black, which shows that the camera's blue
    // fills the viewport only.
    EXPECT_TRUE(Near(px.At(4, 160), {0, 0, 0}));   // left bar
    EXPECT_TRUE(Near(px.At(195, 20), {0, 0, 0}));  // right bar
    EXPECT_TRUE(Near(px.At(100, 160), {0, 0, 255}));

    const std::string out = ::testing::TempDir() + "offscreen_scene.png";
    ASSERT_TRUE(backend.RenderToPng(out));
    EXPECT_GT(std::filesystem::file_size(out), 100u);
}

TEST(OffscreenRender, SpritesLoadedWithTheSceneAreReadyBeforeTheyFirstShow) {
    UseFixtures();
    // The scene text below names its component by type, so the types are registered before it is
    // loaded.
    RegisterPlatformTypes();
    HeadlessBackend backend(180, 320, true);
    // The rasterisation counter is read through the SDL device, hence the downcast from the back
    // end's renderer.
    auto* device = static_cast<SdlRenderDevice*>(backend.Renderer());
    Engine engine;
    engine.CreateObject("Main Camera")->AddComponent<Camera>();
    const auto loaded = LoadObjectsFromString(engine, R"({"objects": [
        {"name": "later", "active": false, "position": [0, 0, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "red_square", "size": [2, 2]}]}
    ]})",
                                              "preload.json");
    test::Frame(engine, device);
    EXPECT_EQ(device->SpriteRasterisations(), 1) << "made with the first frame, while hidden";
    ASSERT_EQ(loaded.size(), 1u);
    loaded[0]->SetActive(true);
    test::Frame(engine, device);
    // At 25 px per unit the sprite is drawn 50 px wide. The count staying at 1 means the raster
    // made while it was hidden already suited that size.
    EXPECT_EQ(device->SpriteRasterisations(), 1) << "its first showing draws what was made";
}

TEST(OffscreenRender, SpritesRasteriseOncePerSizeStep) {
    UseFixtures();
    auto device = SdlRenderDevice::Offscreen(256, 256);
    ASSERT_TRUE(device);
    const TextureId a = device->SpriteTexture("red_square", {50, 50});
    ASSERT_NE(a, 0u);
    EXPECT_EQ(device->SpriteTexture("red_square", {50, 50}), a);
    EXPECT_EQ(device->SpriteRasterisations(), 1);
    const glm::ivec2 size = device->TextureSize(a);
    EXPECT_GE(size.x, 50);  // never drawn up from a smaller raster
    EXPECT_LE(size.x, 57);

    // A sprite pulsing between two sizes settles on a few cached rasters.
    for (int pass = 0; pass < 2; ++pass)
        for (float s = 40; s <= 60; s += 0.5f) device->SpriteTexture("red_square", {s, s});
    const int afterSweep = device->SpriteRasterisations();
    EXPECT_LE(afterSweep, 6);
    for (float s = 40; s <= 60; s += 0.25f) device->SpriteTexture("red_square", {s, s});
    EXPECT_EQ(device->SpriteRasterisations(), afterSweep);

    const TextureId big = device->SpriteTexture("red_square", {200, 200});
    EXPECT_GE(device->TextureSize(big).x, 200);

    // The aspect comes from the SVG (viewBox only here), whichever side asks.
    const TextureId bar = device->SpriteTexture("two_tone", {10, 40});
    const glm::ivec2 barSize = device->TextureSize(bar);
    EXPECT_GE(barSize.y, 40);
    EXPECT_NEAR(static_cast<float>(barSize.x) / static_cast<float>(barSize.y), 4.0f, 0.1f);

    // Specks, and particles shrinking to nothing, share one small raster.
    const int beforeSpecks = device->SpriteRasterisations();
    for (float s = 30; s > 0.5f; s *= 0.9f) device->SpriteTexture("red_square", {s, s});
    EXPECT_LE(device->SpriteRasterisations(), beforeSpecks + 1);
    EXPECT_GE(device->TextureSize(device->SpriteTexture("red_square", {2, 2})).x, 32);

    // A zoom through a wide range of sizes keeps a bounded set of rasters.
    const size_t live = device->LiveTextures();
    for (float s = 4; s < 1000; s *= 1.05f) device->SpriteTexture("red_square", {s, s});
    EXPECT_LE(device->LiveTextures(), live + 8);
    EXPECT_NE(device->SpriteTexture("red_square", {50, 50}), 0u);

    // A missing sprite is reported once and drawn as nothing.
    EXPECT_EQ(device->SpriteTexture("no_such_sprite", {10, 10}), 0u);
    const int before = device->SpriteRasterisations();
    EXPECT_EQ(device->SpriteTexture("no_such_sprite", {20, 20}), 0u);
    EXPECT_EQ(device->SpriteRasterisations(), before);
}

// Zoomed far past the output (a gift box bursting open), a picture is served
// by one raster about as large as the output, not one of each size it grows
// through: rasterised whole, each took tens of megabytes and a tenth of a
// second.
TEST(OffscreenRender, APictureZoomedPastTheOutputIsRasterisedOnceAtItsSize) {
    UseFixtures();
    auto device = SdlRenderDevice::Offscreen(256, 256);
    ASSERT_TRUE(device);
    for (float s = 400; s < 20000; s *= 1.3f) {
        device->BeginFrame();
        const TextureId id = device->SpriteTexture("red_square", {s, s});
        EXPECT_LE(device->TextureSize(id).x, 360) << s;
    }
    EXPECT_EQ(device->SpriteRasterisations(), 1);
}

// A draw at about its raster's size is copied at the raster's own size,
// centred where it was asked; one further off is scaled to the size asked.
TEST(OffscreenRender, DrawsNearTheirRastersSizeAreCopiedOneToOne) {
    UseFixtures();
    auto device = SdlRenderDevice::Offscreen(800, 800);
    ASSERT_TRUE(device);
    const TextureId id = device->SpriteTexture("red_square", {600, 600});
    ASSERT_NE(id, 0u);
    const int side = device->TextureSize(id).x;
    ASSERT_NEAR(side, 600, 1);
    struct Case {
        float width;    // drawn
        int leftEdge;   // the first red column
        int rightEdge;  // the last
    };
    const int half = side / 2;
    const Case cases[] = {
        {static_cast<float>(side), 400 - half, 400 - half + side - 1},
        {static_cast<float>(side) - 5, 400 - half, 400 - half + side - 1},  // within 1%
        {static_cast<float>(side) + 5, 400 - half, 400 - half + side - 1},
        {560, 120, 679},  // scaled to the size asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        device->Clear({0, 0, 0, 1});
        DrawQuad q;
        q.centre = {400, 400};
        q.size = {c.width, static_cast<float>(side)};
        device->Draw(id, q);
        Pixels px;
        px.width = 800;
        ASSERT_TRUE(device->ReadPixels(px.rgba));
        EXPECT_TRUE(Near(px.At(c.leftEdge, 400), {255, 0, 0}));
        EXPECT_TRUE(Near(px.At(c.leftEdge - 1, 400), {0, 0, 0}));
        EXPECT_TRUE(Near(px.At(c.rightEdge, 400), {255, 0, 0}));
        EXPECT_TRUE(Near(px.At(c.rightEdge + 1, 400), {0, 0, 0}));
    }
}

// The software renderer copies a raster drawn at its own size row by row
// and stretches any other pixel by pixel: a size drawn frame after frame
// soon gets a raster of exactly that size, even of another shape than the
// picture's; a size that changes every frame, or every few (a shake), keeps
// to the stepped rasters.
TEST(OffscreenRender, ASizeDrawnFrameAfterFrameGetsARasterOfItsOwn) {
    UseFixtures();
    struct Case {
        const char* sprite;
        glm::vec2 drawn;
        glm::ivec3 left, right;  // the colours at the drawn box's left and right ends
    };
    const Case cases[] = {
        {"red_square", {48, 48}, {255, 0, 0}, {255, 0, 0}},  // its stepped raster: 51
        {"two_tone", {41, 40}, {255, 0, 0}, {0, 255, 0}},    // a 4:1 picture stretched square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        auto device = SdlRenderDevice::Offscreen(100, 100);
        ASSERT_TRUE(device);
        device->BeginFrame();
        const TextureId stepped = device->SpriteTexture(c.sprite, c.drawn);
        ASSERT_NE(stepped, 0u);
        EXPECT_NE(device->TextureSize(stepped), glm::ivec2(c.drawn))
            << "the first frame's is stepped";
        // Within a quarter of a second's frames.
        TextureId fitted = stepped;
        for (int frame = 0; frame < 15 && fitted == stepped; ++frame) {
            device->BeginFrame();
            fitted = device->SpriteTexture(c.sprite, c.drawn);
        }
        EXPECT_EQ(device->TextureSize(fitted), glm::ivec2(c.drawn));
        const int made = device->SpriteRasterisations();
        for (int frame = 0; frame < 3; ++frame) {
            device->BeginFrame();
            EXPECT_EQ(device->SpriteTexture(c.sprite, c.drawn), fitted);
        }
        EXPECT_EQ(device->SpriteRasterisations(), made);

        // Drawn, it fills exactly the box asked for.
        device->Clear({0, 0, 0, 1});
        DrawQuad q;
        q.centre = {50, 50};
        q.size = c.drawn;
        device->Draw(fitted, q);
        Pixels px;
        px.width = 100;
        ASSERT_TRUE(device->ReadPixels(px.rgba));
        const int x0 = static_cast<int>(std::lround(50 - c.drawn.x / 2));
        const int x1 = x0 + static_cast<int>(c.drawn.x) - 1;
        EXPECT_TRUE(Near(px.At(x0, 50), c.left));
        EXPECT_TRUE(Near(px.At(x0 - 1, 50), {0, 0, 0}));
        EXPECT_TRUE(Near(px.At(x1, 50), c.right));
        EXPECT_TRUE(Near(px.At(x1 + 1, 50), {0, 0, 0}));
    }

    // A zoom, a size a frame, and a shake, a few sizes four frames each,
    // make no raster of each size.
    auto zoom = SdlRenderDevice::Offscreen(100, 100);
    for (float s = 20; s < 90; s += 1.5f) {
        zoom->BeginFrame();
        zoom->SpriteTexture("red_square", {s, s});
    }
    EXPECT_LE(zoom->SpriteRasterisations(), 8);
    auto shake = SdlRenderDevice::Offscreen(100, 100);
    const float sizes[] = {47, 55, 50, 58, 52};
    for (int frame = 0; frame < 120; ++frame) {
        shake->BeginFrame();
        const float s = sizes[frame / 4 % 5];
        shake->SpriteTexture("red_square", {s, s});
    }
    EXPECT_LE(shake->SpriteRasterisations(), 3);
}

// A translucent overlay composed onto an opaque picture makes one opaque
// picture that looks as the two drawn one over the other, made once per size.
TEST(OffscreenRender, AnOverlayComposedOntoAPictureLooksAsTheTwoDrawnApart) {
    UseFixtures();
    auto device = SdlRenderDevice::Offscreen(360, 640);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->ComposesSprites());
    const glm::vec2 size{360, 642};  // a few pixels off the pictures' shape
    const TextureId id = device->ComposedTexture("blue_field", "half_veil", size);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(device->TextureOpaque(id));
    const int made = device->SpriteRasterisations();
    EXPECT_EQ(device->ComposedTexture("blue_field", "half_veil", size), id);
    EXPECT_EQ(device->SpriteRasterisations(), made);

    const auto draw = [&](auto&& drawing) {
        device->Clear({0, 0, 0, 1});
        drawing();
        Pixels px;
        px.width = 360;
        EXPECT_TRUE(device->ReadPixels(px.rgba));
        return px;
    };
    DrawQuad q;
    q.centre = {180, 320};
    q.size = size;
    const Pixels composed = draw([&] { device->Draw(id, q); });
    const Pixels apart = draw([&] {
        device->Draw(device->SpriteTexture("blue_field", size), q);
        device->Draw(device->SpriteTexture("half_veil", size), q);
    });
    for (const glm::ivec2 at :
         {glm::ivec2{40, 320}, glm::ivec2{300, 320}, glm::ivec2{40, 5}, glm::ivec2{300, 635}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        const glm::ivec4 c = composed.At(at.x, at.y);
        EXPECT_TRUE(Near(apart.At(at.x, at.y), {c.x, c.y, c.z}, 6));
    }
    EXPECT_TRUE(Near(composed.At(40, 320), {128, 0, 127}, 8)) << "half red over blue";
    EXPECT_TRUE(Near(composed.At(300, 320), {0, 0, 255}, 4)) << "blue alone";

    // A missing half is remembered as missing: 0, and drawn apart.
    EXPECT_EQ(device->ComposedTexture("blue_field", "no_such_sprite", size), 0u);
    EXPECT_EQ(device->ComposedTexture("no_such_sprite", "half_veil", size), 0u);
}

// Texts of one weight share one open font whatever their size, and each
// is still rendered at its own size.
TEST(OffscreenRender, TextsOfManySizesShareOneFont) {
    UseFixtures();
    auto device = SdlRenderDevice::Offscreen(64, 64);
    ASSERT_TRUE(device);
    TextStyle style;
    // The style is captured by reference, so the outline set further down applies to later calls
    // too. Each texture is released once measured, leaving only the fonts to be counted.
    const auto width = [&](int size) {
        style.pixelSize = size;
        const TextureId id = device->CreateText("WWWW", style);
        const int w = device->TextureSize(id).x;
        device->ReleaseTexture(id);
        return w;
    };
    const int small = width(20);
    ASSERT_GT(small, 0);
    EXPECT_NEAR(width(40), 2 * small, small * 0.1);
    // Back at 20 after 40: the shared font must return to the earlier size and not keep the last
    // one used.
    EXPECT_EQ(width(20), small);
    EXPECT_EQ(device->MemoryUse().fonts, 1u);
    style.outlinePixels = 2;
    EXPECT_GT(width(20), small) << "the outline is drawn around it";
    EXPECT_EQ(device->MemoryUse().fonts, 2u) << "the outline has its own";
}

// A sprite declaring a size that is not finite or absurdly large is refused,
// once, naming its file, and drawn as nothing; so is a draw at such a size.
TEST(OffscreenRender, SpritesOfImpossibleSizeAreRefused) {
    UseFixtures();
    auto device = SdlRenderDevice::Offscreen(64, 64);
    ASSERT_TRUE(device);
    // Capture starts with an empty log, so that the count below sees only lines written by this
    // test.
    CaptureLog(true);
    ClearCapturedLog();
    for (const char* name : {"bad_infinite", "bad_huge", "bad_oversized"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SpriteInfo::NaturalSize(name), glm::vec2(0, 0));
        EXPECT_TRUE(SpriteInfo::Refused(name));
        EXPECT_EQ(device->SpriteTexture(name, {10, 10}), 0u);
        EXPECT_EQ(device->SpriteTexture(name, {40, 40}), 0u);
        const std::string file = std::string("sprites/") + name + ".svg";
        // Each name has been asked for four times by now, twice through SpriteInfo and twice as a
        // texture at different sizes, and still exactly one log line may name its file as refused.
        EXPECT_EQ(std::count_if(CapturedLog().begin(), CapturedLog().end(),
                                [&](const std::string& line) {
                                    return line.find(file) != std::string::npos &&
                                           line.find("refused") != std::string::npos;
                                }),
                  1);
    }
    CaptureLog(false);
    EXPECT_EQ(device->SpriteRasterisations(), 0);
    EXPECT_FALSE(SpriteInfo::Refused("red_square"));
    // Here the sprite is sound and the requested size is not. NaN needs its own case because every
    // ordered comparison with it is false, so a plain upper limit would not catch it. A huge but
    // finite size is capped instead of refused.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(device->SpriteTexture("red_square", {inf, 10}), 0u);
    EXPECT_EQ(device->SpriteTexture("red_square", {std::nanf(""), 10}), 0u);
    EXPECT_NE(device->SpriteTexture("red_square", {1e30f, 1e30f}), 0u) << "capped, drawn";
}

TEST(OffscreenRender, TextTexturesGrowWithTextAndOutline) {
    UseFixtures();
    auto device = SdlRenderDevice::Offscreen(64, 64);
    TextStyle style;
    style.pixelSize = 20;
    const TextureId shortText = device->CreateText("12", style);
    const TextureId longText = device->CreateText("12345678", style);
    ASSERT_NE(shortText, 0u);
    // Four times as many digits should give nearly four times the width; asking for more than
    // three leaves room for differing glyph widths and padding.
    EXPECT_GT(device->TextureSize(longText).x, 3 * device->TextureSize(shortText).x);
    EXPECT_GE(device->TextureSize(shortText).y, 20);
    style.outlinePixels = 3;
    const TextureId outlined = device->CreateText("12", style);
    // The 3 px outline is added above and below, 6 px in all. In the same way the wrapped text may
    // be 6 px wider than its wrap width.
    EXPECT_GE(device->TextureSize(outlined).y, device->TextureSize(shortText).y + 6);
    style.wrapWidth = 60;
    const TextureId wrapped = device->CreateText("one two three four five", style);
    EXPECT_LE(device->TextureSize(wrapped).x, 60 + 6);
    EXPECT_GE(device->TextureSize(wrapped).y, 3 * 20);
    EXPECT_EQ(device->CreateText("", style), 0u);
    const size_t live = device->LiveTextures();
    device->ReleaseTexture(longText);
    EXPECT_EQ(device->LiveTextures(), live - 1);
}

// PNG width and height from the IHDR chunk.
glm::ivec2 PngSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    unsigned char h[24] = {};
    f.read(reinterpret_cast<char*>(h), sizeof h);
    // A missing file or one shorter than 24 bytes fails the read and gives {0, 0}, so callers
    // comparing sizes fail cleanly. Only the letters PNG are checked, not the chunk's name.
    if (!f || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // PNG stores its numbers with the high byte first: the bytes 0, 0, 0, 90 read as 90. The width
    // starts at byte 16, after the 8-byte signature and the chunk's length and name, and the
    // height at byte 20.
    auto be = [&](int at) {
        return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    return {be(16), be(20)};
}

TEST(OffscreenRender, ScreenCaptureIsWrittenWhenTheFrameIsDrawn) {
    UseFixtures();
    HeadlessBackend backend(90, 160, true);
    Engine engine;
    engine.CreateObject("Main Camera")->AddComponent<Camera>();
    const std::string out = ::testing::TempDir() + "capture.png";
    // A picture left by an earlier run would break the check that nothing exists before the frame.
    std::filesystem::remove(out);
    ScreenCapture::Capture(out);
    EXPECT_FALSE(std::filesystem::exists(out));  // not before the frame is drawn
    test::Frame(engine, backend.Renderer());
    EXPECT_EQ(PngSize(out), glm::ivec2(90, 160));
    EXPECT_EQ(engine.Get<ScreenCapture>().PendingCount(), 0u);
}

TEST(OffscreenRender, TheGamesScreenshotGoesInTheDataFolderUnderAPlainName) {
    UseFixtures();
    HeadlessBackend backend(90, 160, true);
    Engine engine;
    engine.CreateObject("Main Camera")->AddComponent<Camera>();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "pg_shots";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Opening the preferences sets the data folder, so it comes before any screenshot is asked for
    // by name.
    engine.Get<Prefs>().Open(folder.string());  // a new install: nothing saved yet
    EXPECT_EQ(Application::PersistentDataPath(), folder.string());
    // Only a bare file name is accepted. Parent and nested paths, the dot names and an empty name
    // are refused, and so is a backslash, even where the file system would allow one in a name.
    for (const char* name : {"../escape.png", "sub/shot.png", "..", ".", "", "a\\b.png"})
        EXPECT_FALSE(ScreenCapture::CaptureScreenshot(name)) << name;
    // Links planted under the picture's name and its temporary are replaced,
    // never written through.
    const std::filesystem::path victim = folder.string() + "_victim";
    // The unnamed stream closes at the end of the statement, so all 8 bytes are in the file before
    // the links to it are made.
    std::ofstream(victim) << "precious";
    std::filesystem::create_symlink(victim, folder / "shot.png");
    std::filesystem::create_symlink(victim, folder / "shot.png.tmp");
    EXPECT_TRUE(ScreenCapture::CaptureScreenshot("shot.png"));
    test::Frame(engine, backend.Renderer());
    EXPECT_EQ(PngSize((folder / "shot.png").string()), glm::ivec2(90, 160));
    // symlink_status looks at the entry itself. Following the link instead would report a regular
    // file even if the link were still there.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "shot.png")));
    // Still the 8 bytes of "precious", so the picture did not go through either link.
    EXPECT_EQ(std::filesystem::file_size(victim), 8u);
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.png"));
    std::filesystem::remove_all(folder);
    // The victim lies beside the folder, not in it, and remove_all deletes links without following
    // them, so it is removed separately.
    std::filesystem::remove(victim);
}

}  // namespace
}  // namespace pg
