// Sprites rasterised from their SVG at the size they are drawn, kept while
// frames ask for them, and pictures composed of a sprite and its overlay.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteInfo.h"

namespace pg {
namespace {

// Rasterisation steps: a sprite is rasterised at a multiple of 1.12^n of its
// own size, never smaller than drawn, so it is downscaled by at most 12%.
constexpr float kStep = 1.12f;
constexpr int kMaxTextureSide = 4096;
constexpr int kMissing = -1000000;
constexpr size_t kMaxRastersPerSprite = 8;
// A raster also serves draws up to three steps smaller (down to 0.7 of its
// size, still sharp), never larger; and nothing is rasterised smaller than
// this side, so specks and shrinking particles share one raster.
constexpr int kServesSmaller = 3;
constexpr float kMinRasterSide = 32;
// Large sprites (backdrops, panels) cost the most memory and fill: they are
// rasterised at the size drawn, not a step above it, and a raster serves
// draws down to 0.9 of its size. One that keeps growing gets a raster a step
// ahead of it, so a zoom rasterises every tenth or so, not every frame.
constexpr float kLargeSide = 512;
constexpr float kLargeServes = 0.9f;
// A sprite drawn more than this many times the output's width or height
// (a gift box bursting open past the screen) is rasterised as if drawn at
// that: only a part of it shows, for a frame or two, and one rasterised at
// its full size took a tenth of a second and tens of megabytes each time it
// grew.
constexpr float kMostShown = 1.25f;
// Pictures composed of a sprite and its overlay kept at once (a level has
// two backdrop tiles; a resize or a scene change makes others).
constexpr size_t kMaxComposed = 6;
// Sizes of one sprite watched for a raster of their own (see FittedRaster):
// the last few a frame asked for; a size asked for this many frames running
// gets one (a quarter second's shake of a few sizes does not).
constexpr size_t kWatchedSizes = 6;
constexpr int kSteadyFrames = 8;

// True when a 32-bit surface is opaque. A picture that fills its whole
// canvas (a backdrop) comes back with its last column or row partly covered
// whenever the raster's shape differs a little from the SVG's: that rim of
// one pixel is made opaque (its colour is already the picture's own), so the
// raster can be drawn without blending.
bool MakeOpaque(SDL_Surface* s) {
    const Uint32 a = s->format->Amask;
    if (s->format->BytesPerPixel != 4 || s->w < 3 || s->h < 3) return false;
    if (a == 0) return true;
    const auto row = [s](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                         static_cast<ptrdiff_t>(y) * s->pitch);
    };
    for (int y = 1; y < s->h - 1; ++y) {
        const Uint32* r = row(y);
        for (int x = 1; x < s->w - 1; ++x)
            if ((r[x] & a) != a) return false;
    }
    for (int y = 0; y < s->h; ++y) {
        Uint32* r = row(y);
        if (y == 0 || y == s->h - 1) {
            for (int x = 0; x < s->w; ++x) r[x] |= a;
        } else {
            r[0] |= a;
            r[s->w - 1] |= a;
        }
    }
    return true;
}

// The format with an alpha channel laid out as a target's colours are: SDL
// blends it onto that target in its fast loop, another layout in a slow one.
Uint32 BlendedFormatFor(Uint32 target) {
    switch (target) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888:
            return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888:
            return SDL_PIXELFORMAT_ABGR8888;
        default:
            return SDL_PIXELFORMAT_UNKNOWN;
    }
}

}  // namespace

void SdlRenderDevice::ReleaseStaleRasters() {
    for (auto c = composed_.begin(); c != composed_.end();) {
        if (!c->used) {
            ReleaseTexture(c->id);
            c = composed_.erase(c);
        } else {
            c->used = false;
            ++c;
        }
    }
    for (auto& [name, sprite] : sprites_) {
        auto& list = sprite.rasters;
        for (auto r = list.begin(); r != list.end();) {
            if (r->scale > 0 && !r->used) {
                ReleaseTexture(r->id);
                r = list.erase(r);
            } else {
                r->used = false;
                ++r;
            }
        }
    }
}

// ---- sprites ----

TextureId SdlRenderDevice::SpriteTexture(std::string_view name, glm::vec2 px) {
    if (name.empty() || !(px.x > 0 || px.y > 0)) return 0;
    if (!std::isfinite(px.x) || !std::isfinite(px.y)) return 0;
    const glm::vec2 out = glm::max(glm::vec2(OutputSize()), glm::vec2(1));
    const float past = std::max(px.x / out.x, px.y / out.y) / kMostShown;
    if (past > 1) px /= past;
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        it = sprites_.emplace(std::string(name), SpriteRasters{}).first;
        if (!Assets::Find("sprites/" + std::string(name) + ".svg")) {
            DeviceLog().warn("missing sprite {}", EscapeForLog(name));
            it->second.rasters.push_back({kMissing, 0, 0});
        } else if (SpriteInfo::Refused(name)) {
            it->second.rasters.push_back({kMissing, 0, 0});  // logged with its file when read
        }
    }
    auto& list = it->second.rasters;
    if (!list.empty() && list.front().step == kMissing) return 0;
    glm::vec2 natural = SpriteInfo::NaturalSize(name);
    if (natural.x <= 0 || natural.y <= 0) natural = {100, 100};
    const float least = kMinRasterSide / std::max(natural.x, natural.y);
    // Past the largest texture every size is served alike; the cap also
    // keeps the step a small number.
    const float most = 4 * kMaxTextureSide / std::min(natural.x, natural.y);
    const float scale = std::clamp(std::max({px.x / natural.x, px.y / natural.y}), least, most);
    const int step = static_cast<int>(std::ceil(std::log(scale) / std::log(kStep) - 1e-4f));
    const bool large = std::max(natural.x, natural.y) * scale >= kLargeSide;
    if (software_ && past <= 1)
        if (const TextureId id = FittedRaster(name, it->second, px, step, natural)) return id;

    // The smallest raster that serves this size.
    Rasterised* best = nullptr;
    for (Rasterised& r : list) {
        const bool serves = !r.fitted && (large ? r.scale > 0 && r.scale * kLargeServes <= scale &&
                                                      scale <= r.scale * (1 + 1e-4f)
                                                : r.scale == 0 && r.step >= step &&
                                                      r.step <= step + kServesSmaller);
        if (serves && (!best || (large ? r.scale < best->scale : r.step < best->step))) best = &r;
    }
    if (best) {
        best->used = true;
        return best->id;
    }
    MakeRoom(list, step);
    // A sprite that has outgrown a raster is likely still growing (a blast,
    // a zoom): the new one is made as large as still serves this size.
    if (large) {
        const bool growing = std::any_of(list.begin(), list.end(), [scale](auto& r) {
            return r.scale > 0 && !r.fitted && r.scale < scale;
        });
        const float made = growing ? scale / kLargeServes : scale;
        const TextureId id = Rasterise(name, made, natural);
        list.push_back({step, made, id});
        return id;
    }
    const bool growing = std::any_of(list.begin(), list.end(),
                                     [step](auto& r) { return r.scale == 0 && r.step < step; });
    const int made = growing ? step + kServesSmaller : step;
    // A failure is remembered too, so it is reported once.
    const TextureId id = Rasterise(name, std::pow(kStep, static_cast<float>(made)), natural);
    list.push_back({made, 0, id});
    return id;
}

void SdlRenderDevice::MakeRoom(std::vector<Rasterised>& list, int step) {
    // A sprite zoomed through many sizes keeps only a few rasters: the one
    // furthest from this size goes. Nothing holds sprite textures between
    // draws, so dropping one is safe.
    if (list.size() < kMaxRastersPerSprite) return;
    auto far = std::max_element(list.begin(), list.end(),
                                [step](const Rasterised& a, const Rasterised& b) {
                                    return std::abs(a.step - step) < std::abs(b.step - step);
                                });
    ReleaseTexture(far->id);
    list.erase(far);
}

TextureId SdlRenderDevice::FittedRaster(std::string_view name, SpriteRasters& sprite, glm::vec2 px,
                                        int step, glm::vec2 natural) {
    // SDL's software renderer copies a raster drawn at its own size row by
    // row, and stretches one drawn a few percent smaller pixel by pixel in
    // a loop several times slower: a raster that fits the draw is taken
    // first, and a size asked for frame after frame (a button, a panel, a
    // chicken in its row, not a zoom or a shake) gets one of its own.
    for (Rasterised& r : sprite.rasters) {
        if (r.id && DrawnOneToOne(px, TextureSize(r.id))) {
            r.used = true;
            return r.id;
        }
    }
    const glm::ivec2 size{std::max(1L, std::lround(px.x)), std::max(1L, std::lround(px.y))};
    if (std::max(size.x, size.y) > kMaxTextureSide) return 0;
    auto& watched = sprite.watched;
    auto seen = std::find_if(watched.begin(), watched.end(),
                             [size](const WatchedSize& w) { return w.size == size; });
    if (seen == watched.end()) {
        if (watched.size() >= kWatchedSizes) watched.erase(watched.begin());
        watched.push_back({size, frame_, 1});
        return 0;
    }
    if (seen->frame != frame_) {
        seen->frames = seen->frame + 1 == frame_ ? seen->frames + 1 : 1;
        seen->frame = frame_;
    }
    if (seen->frames < kSteadyFrames) return 0;
    watched.erase(seen);
    MakeRoom(sprite.rasters, step);
    // At the picture's own shape, covering the size drawn; an image
    // stretched to another shape (a panel, a tile) is fitted to it once,
    // smoothly, where each draw would have stretched it by dropping pixels.
    // (A hair under the size's own scale, so a side of a whole number of
    // pixels is not rounded up to one more.)
    const float fit =
        std::max(static_cast<float>(size.x) / natural.x, static_cast<float>(size.y) / natural.y) *
        (1 - 1e-5f);
    SDL_Surface* surface = RasteriseSurface(name, fit, natural);
    if (surface && !DrawnOneToOne(px, {surface->w, surface->h})) {
        SDL_Surface* fitted =
            SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, surface->format->format);
        if (fitted && SDL_SoftStretchLinear(surface, nullptr, fitted, nullptr) == 0) {
            SDL_FreeSurface(surface);
            surface = fitted;
        } else if (fitted) {
            SDL_FreeSurface(fitted);
        }
    }
    const TextureId id = SpriteTextureFrom(surface);
    sprite.rasters.push_back({step, fit, id, true, true});
    return id;
}

bool SdlRenderDevice::DrawnOneToOne(glm::vec2 drawn, glm::ivec2 raster) {
    // Within a pixel, or 1% of a large picture's side (a backdrop's raster
    // keeps its picture's shape, a few pixels off the drawn one).
    const auto near = [](float d, int r) {
        return std::abs(d - static_cast<float>(r)) <= std::max(1.0f, d * 0.01f);
    };
    return near(drawn.x, raster.x) && near(drawn.y, raster.y);
}

TextureId SdlRenderDevice::Rasterise(std::string_view name, float scale, glm::vec2 natural) {
    return SpriteTextureFrom(RasteriseSurface(name, scale, natural));
}

SDL_Surface* SdlRenderDevice::RasteriseCovering(std::string_view name, glm::vec2 px) {
    glm::vec2 natural = SpriteInfo::NaturalSize(name);
    if (natural.x <= 0 || natural.y <= 0) natural = {100, 100};
    return RasteriseSurface(name, std::max(px.x / natural.x, px.y / natural.y), natural);
}

SDL_Surface* SdlRenderDevice::RasteriseSurface(std::string_view name, float scale,
                                               glm::vec2 natural) {
    // At the picture's own shape: asked for another, the SVG reader fits the
    // picture inside and leaves the rest of the canvas clear.
    const float side = std::max(natural.x, natural.y) * scale;
    if (side > kMaxTextureSide) scale *= kMaxTextureSide / side;
    const int w = std::max(1, static_cast<int>(std::ceil(natural.x * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(natural.y * scale)));
    const std::string rel = "sprites/" + std::string(name) + ".svg";
    const auto path = Assets::Find(rel);
    if (!path) return nullptr;
    SDL_RWops* rw = SDL_RWFromFile(path->c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s)
        DeviceLog().warn("sprite {} not drawn: {}", EscapeForLog(rel),
                         EscapeForLog(SDL_GetError()));
    return s;
}

TextureId SdlRenderDevice::SpriteTextureFrom(SDL_Surface* s) {
    if (!s) return 0;
    const bool opaque = MakeOpaque(s);
    // In the software renderer's own pixel format an opaque raster is copied
    // row by row; in another it goes pixel by pixel through a converting
    // loop, and a full-screen backdrop pays that every frame. A blended one
    // is likewise blended several times faster in its matching layout.
    const Uint32 format = opaque ? opaqueFormat_ : BlendedFormatFor(opaqueFormat_);
    if (format != SDL_PIXELFORMAT_UNKNOWN && s->format->format != format) {
        if (SDL_Surface* same = SDL_ConvertSurfaceFormat(s, format, 0)) {
            SDL_FreeSurface(s);
            s = same;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    const int tw = s->w, th = s->h;
    SDL_FreeSurface(s);
    if (!t) return 0;
    ++rasterisations_;
    const TextureId id = AddTexture(t, tw, th, Kind::Sprite, opaque);
    // A large raster is made at the size it is drawn: sampled one to one,
    // the nearest texel is the right one, and a software rasteriser does not
    // pay for filtering four on each of its (many) pixels.
    if (std::max(tw, th) >= kLargeSide) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return id;
}

TextureId SdlRenderDevice::ComposedTexture(std::string_view base, std::string_view overlay,
                                           glm::vec2 px) {
    if (base.empty() || overlay.empty() || !std::isfinite(px.x) || !std::isfinite(px.y) ||
        px.x < 1 || px.y < 1)
        return 0;
    const glm::ivec2 size{std::min(kMaxTextureSide, static_cast<int>(std::lround(px.x))),
                          std::min(kMaxTextureSide, static_cast<int>(std::lround(px.y)))};
    for (Composed& c : composed_) {
        if (c.size == size && c.base == base && c.overlay == overlay) {
            c.used = true;
            return c.id;
        }
    }
    // Made once for each size; a failure is remembered, so it is reported
    // once and the pair is then drawn apart.
    TextureId id = 0;
    if (!SpriteInfo::Refused(base) && !SpriteInfo::Refused(overlay)) {
        SDL_Surface* under = RasteriseCovering(base, glm::vec2(size));
        SDL_Surface* over =
            under ? RasteriseCovering(overlay, glm::vec2(under->w, under->h)) : nullptr;
        if (over) {
            SDL_SetSurfaceBlendMode(over, SDL_BLENDMODE_BLEND);
            SDL_BlitScaled(over, nullptr, under, nullptr);
            SDL_FreeSurface(over);
            id = SpriteTextureFrom(under);
        } else if (under) {
            SDL_FreeSurface(under);
        }
    }
    if (composed_.size() >= kMaxComposed) {
        ReleaseTexture(composed_.front().id);
        composed_.erase(composed_.begin());
    }
    composed_.push_back({std::string(base), std::string(overlay), size, id, true});
    return id;
}

}  // namespace pg
