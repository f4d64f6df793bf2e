// What the device does in place of SDL's slow software paths must draw what
// SDL would: a translucent fill to the same pixels, a huge picture cut to
// its visible part with every texel where it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/backend/sdl/SdlSoftware.h"

namespace pg {
namespace {

// A surface whose pixels run through every value of each channel.
SDL_Surface* Ramp(Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 4, 32, format);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
            *p = SDL_MapRGBA(s->format, static_cast<Uint8>(x), static_cast<Uint8>(255 - x),
                             static_cast<Uint8>((x * 7 + y * 50) & 0xff),
                             static_cast<Uint8>((x * 3) & 0xff));
        }
    return s;
}

TEST(SdlSoftware, ATranslucentFillBlendsToTheSamePixelsAsSdl) {
    struct Case {
        Uint32 format;
        SDL_Color color;
    };
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGB888, {11, 8, 32, 0xd8}},  // the pop-ups' dim
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 1}},
        {SDL_PIXELFORMAT_RGB888, {5, 3, 16, 0xc0}},
        {SDL_PIXELFORMAT_ARGB8888, {200, 100, 50, 0x80}},
        {SDL_PIXELFORMAT_ABGR8888, {0, 255, 128, 0xfe}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
        SCOPED_TRACE(static_cast<int>(c.color.a));
        SDL_Surface* ours = Ramp(c.format);
        SDL_Surface* sdl = Ramp(c.format);
        const SDL_Rect r{3, 1, 250, 2};  // a part, so what is outside stays
        // SDL's way: its software renderer filling the surface.
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
        ASSERT_NE(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRect(renderer, &r);
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);
        ASSERT_TRUE(BlendFillSurface(ours, {r.x, r.y, r.w, r.h}, c.color));
        EXPECT_EQ(0, std::memcmp(ours->pixels, sdl->pixels, static_cast<size_t>(sdl->pitch) * 4));
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdl);
    }
    // A format it does not know is left to SDL.
    SDL_Surface* narrow = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
    EXPECT_FALSE(BlendFillSurface(narrow, {0, 0, 8, 8}, {1, 2, 3, 4}));
    SDL_FreeSurface(narrow);
}

// Where a screen point falls on a quad's picture, as fractions of the
// texture; false when it falls outside the quad.
bool TexelAt(const DrawQuad& q, glm::vec2 p, glm::vec2& uv) {
    const float r = q.angle * 3.14159265358979f / 180.0f;
    const glm::vec2 d = p - q.centre;
    // The quad's own axes on screen (y down, the angle counter-clockwise).
    const glm::vec2 ax{std::cos(r), -std::sin(r)}, ay{std::sin(r), std::cos(r)};
    glm::vec2 f{glm::dot(d, ax) / q.size.x + 0.5f, glm::dot(d, ay) / q.size.y + 0.5f};
    if (f.x < 0 || f.x > 1 || f.y < 0 || f.y > 1) return false;
    if (q.flipX) f.x = 1 - f.x;
    if (q.flipY) f.y = 1 - f.y;
    uv = {q.uv.x + (q.uv.z - q.uv.x) * f.x, q.uv.y + (q.uv.w - q.uv.y) * f.y};
    return true;
}

TEST(SdlSoftware, AHugePictureIsCutToWhatShowsWithEveryTexelWhereItWas) {
    struct Case {
        const char* what;
        DrawQuad quad;
    };
    const glm::ivec2 texels{320, 320};
    const auto quad = [](glm::vec2 centre, float side, float angle, bool flipX, glm::vec4 uv) {
        DrawQuad q;
        q.centre = centre;
        q.size = {side, side * 0.8f};
        q.angle = angle;
        q.flipX = flipX;
        q.uv = uv;
        return q;
    };
    const glm::vec4 all{0, 0, 1, 1};
    const Case cases[] = {
        {"square on", quad({360, 640}, 4000, 0, false, all)},
        {"off centre", quad({-300, 900}, 3000, 0, false, all)},
        {"turned", quad({360, 600}, 3900, 8.5f, false, all)},
        {"turned the other way, mirrored", quad({500, 700}, 3500, -31, true, all)},
        {"a part of its texture", quad({360, 640}, 5000, 90, false, {0.25f, 0, 0.75f, 0.5f})},
    };
    const ClipRect clip{0, 0, 720, 1280};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawQuad cut = c.quad;
        ASSERT_TRUE(CutToClip(cut, texels, clip));
        EXPECT_LT(cut.size.x * cut.size.y, 0.5f * c.quad.size.x * c.quad.size.y);
        // Its part of the texture is whole texels.
        for (const float edge : {cut.uv.x, cut.uv.z})
            EXPECT_NEAR(edge * texels.x, std::round(edge * texels.x), 1e-2f);
        for (const float edge : {cut.uv.y, cut.uv.w})
            EXPECT_NEAR(edge * texels.y, std::round(edge * texels.y), 1e-2f);
        // Every pixel of the clip the picture covers shows the same texel.
        int covered = 0;
        for (int y = 0; y < clip.h; y += 37)
            for (int x = 0; x < clip.w; x += 29) {
                const glm::vec2 p{x + 0.5f, y + 0.5f};
                glm::vec2 whole, part;
                if (!TexelAt(c.quad, p, whole)) continue;
                ++covered;
                ASSERT_TRUE(TexelAt(cut, p, part)) << x << "," << y;
                EXPECT_NEAR(part.x, whole.x, 1e-3f);
                EXPECT_NEAR(part.y, whole.y, 1e-3f);
            }
        EXPECT_GT(covered, 100);
    }
    // One that misses the clip altogether is not drawn.
    DrawQuad away = quad({-5000, 640}, 4000, 0, false, all);
    EXPECT_FALSE(CutToClip(away, texels, clip));
}

}  // namespace
}  // namespace pg
