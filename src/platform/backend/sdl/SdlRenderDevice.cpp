#include "platform/backend/sdl/SdlRenderDevice.h"

// The device's textures and its drawing. The other jobs have files of their
// own: the driver's choice (SdlDriverChoice.cpp), the sprite rasters
// (SdlRasterCache.cpp), text (SdlText.cpp), pictures (SdlPng.cpp) and the
// frame's draws carried out and kept (SdlFrame.cpp).
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/backend/sdl/SdlColor.h"
#include "platform/backend/sdl/SdlSoftware.h"
#include "platform/core/Log.h"

namespace pg {
namespace {

std::unique_ptr<RenderDevice> MakeOffscreen(int w, int h) {
    return SdlRenderDevice::Offscreen(w, h);
}

[[maybe_unused]] const bool installed = (SetOffscreenDeviceFactory(&MakeOffscreen), true);

// A quad this many times the output's longer side is cut to its visible part
// in software (CutToClip); below, SDL's own clipping serves.
constexpr float kHugeDraw = 1.5f;

}  // namespace

void UseSdlOffscreenDevices() {
    SetOffscreenDeviceFactory(&MakeOffscreen);
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* target, bool software)
    : renderer_(renderer), target_(target), software_(software) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // A window's frames are drawn again only where they change.
    retained_ = !target_ && (software_ || SDL_RenderTargetSupported(renderer_));
    ttf_ = TTF_Init() == 0;
    if (!ttf_) DeviceLog().warn("text disabled: {}", EscapeForLog(TTF_GetError()));
    slots_.reserve(256);
    commands_.reserve(256);
    last_.reserve(256);
    areas_.reserve(8);
}

SdlRenderDevice::~SdlRenderDevice() {
    if (picture_) SDL_DestroyTexture(picture_);
    for (Slot& s : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (FontKey& f : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
    if (ttf_) TTF_Quit();
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

glm::ivec2 SdlRenderDevice::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

size_t SdlRenderDevice::LiveTextures() const {
    return slots_.size() - freeSlots_.size();
}

SdlRenderDevice::Memory SdlRenderDevice::MemoryUse() const {
    Memory m = memory_;
    m.fonts = fonts_.size();
    return m;
}

TextureId SdlRenderDevice::AddTexture(SDL_Texture* t, int w, int h, Kind kind, bool opaque) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (kind == Kind::Sprite) {
        memory_.spriteBytes += bytes;
        memory_.spritePeak = std::max(memory_.spritePeak, memory_.spriteBytes);
        ++memory_.sprites;
    } else {
        memory_.textBytes += bytes;
        memory_.textPeak = std::max(memory_.textPeak, memory_.textBytes);
        ++memory_.texts;
    }
    // The software renderer blends a linear-scaled blit through temporary
    // surfaces on every draw; rasters are within a step of the drawn size, so
    // nearest sampling there costs little and keeps its frames allocation-free.
    SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (!freeSlots_.empty()) {
        const TextureId id = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[id - 1] = {t, w, h, kind, opaque, true, ++generations_};
        return id;
    }
    slots_.push_back({t, w, h, kind, opaque, true, ++generations_});
    return static_cast<TextureId>(slots_.size());
}

void SdlRenderDevice::ReleaseTexture(TextureId id) {
    if (id == 0 || id > slots_.size() || !slots_[id - 1].texture) return;
    // While the frame's draws wait to be carried out, one of them may draw
    // it: it goes after them.
    if (!commands_.empty()) {
        releasing_.push_back(id);
        return;
    }
    DestroyTexture(id);
}

void SdlRenderDevice::DestroyTexture(TextureId id) {
    if (!slots_[id - 1].texture) return;  // let go of twice in one frame
    const Slot& slot = slots_[id - 1];
    const size_t bytes = static_cast<size_t>(slot.w) * static_cast<size_t>(slot.h) * 4;
    if (slot.kind == Kind::Sprite) {
        memory_.spriteBytes -= bytes;
        --memory_.sprites;
    } else {
        memory_.textBytes -= bytes;
        --memory_.texts;
    }
    SDL_DestroyTexture(slot.texture);
    slots_[id - 1] = {};
    freeSlots_.push_back(id);
}

glm::ivec2 SdlRenderDevice::TextureSize(TextureId id) const {
    if (id == 0 || id > slots_.size()) return {0, 0};
    return {slots_[id - 1].w, slots_[id - 1].h};
}

bool SdlRenderDevice::TextureOpaque(TextureId id) const {
    return id != 0 && id <= slots_.size() && slots_[id - 1].texture && slots_[id - 1].opaque;
}

// ---- drawing: each call is kept as a command, carried out as the frame
// ends (SdlFrame.cpp) ----

ClipRect SdlRenderDevice::ClipNow() const {
    const glm::ivec2 out = OutputSize();
    return clipped_ ? clip_ : ClipRect{0, 0, out.x, out.y};
}

void SdlRenderDevice::Clear(const glm::vec4& c) {
    const glm::ivec2 out = OutputSize();
    const ClipRect whole{0, 0, out.x, out.y};
    // The whole output whatever the clip, as SDL clears.
    commands_.push_back(
        {.fill = true, .overwrite = true, .rect = whole, .color = c, .clip = whole, .box = whole});
    CountDraw(static_cast<double>(out.x) * out.y, false);
}

bool SdlRenderDevice::Count(const DrawQuad& q, bool blended) {
    const double covered = CoveredPixels(q, ClipNow());
    if (covered <= 0) return false;
    CountDraw(covered, blended);
    return true;
}

void SdlRenderDevice::SetFillBlend(bool blend) {
    if (blend == fillBlended_) return;
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    fillBlended_ = blend;
}

void SdlRenderDevice::FillRect(const ClipRect& rect, const glm::vec4& c) {
    if (clipEmpty_ || rect.w <= 0 || rect.h <= 0) return;
    DrawQuad q;
    q.centre = {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    q.size = {static_cast<float>(rect.w), static_cast<float>(rect.h)};
    if (!Count(q, SdlColor(c).a < 255)) return;
    const ClipRect clip = ClipNow();
    commands_.push_back(
        {.fill = true, .rect = rect, .color = c, .clip = clip, .box = Intersect(rect, clip)});
}

void SdlRenderDevice::Draw(TextureId id, const DrawQuad& q) {
    if (clipEmpty_ || q.size.x <= 0 || q.size.y <= 0) return;
    bool blend = SdlColor(q.color).a < 255;
    uint32_t generation = 0;
    glm::vec2 reach = q.size;
    if (id != 0) {
        if (id > slots_.size() || !slots_[id - 1].texture) return;
        const Slot& slot = slots_[id - 1];
        blend = blend || !slot.opaque;
        generation = slot.generation;
        // A draw near its raster's size is copied at the raster's.
        reach = glm::max(reach, glm::vec2(static_cast<float>(slot.w) * (q.uv.z - q.uv.x),
                                          static_cast<float>(slot.h) * (q.uv.w - q.uv.y)));
    }
    // Wholly outside the clip: nothing to draw.
    if (!Count(q, blend)) return;
    const ClipRect clip = ClipNow();
    commands_.push_back({.id = id,
                         .generation = generation,
                         .quad = q,
                         .clip = clip,
                         .box = Intersect(Reach(q, reach), clip)});
}

bool SdlRenderDevice::BlendFill(const ClipRect& rect, SDL_Color color) {
    if (!software_) return false;
    SDL_Surface* out = target_ ? target_ : SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
    // What SDL has queued is drawn first.
    SDL_RenderFlush(renderer_);
    return BlendFillSurface(out, rect, color);
}

void SdlRenderDevice::Carry(const Command& c, const ClipRect& clip) {
    const SDL_Color k = SdlColor(c.fill ? c.color : c.quad.color);
    if (c.fill) {
        if (!c.overwrite && k.a < 255 && BlendFill(Intersect(c.rect, clip), k)) return;
        SetFillBlend(!c.overwrite && k.a < 255);
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        const SDL_Rect r{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    DrawQuad q = c.quad;
    if (c.id == 0) {
        if (q.angle == 0) {
            // Cut to whole pixels as SDL cuts a float rect it fills.
            const ClipRect at{static_cast<int>(q.centre.x - q.size.x * 0.5f),
                              static_cast<int>(q.centre.y - q.size.y * 0.5f),
                              std::max(1, static_cast<int>(q.size.x)),
                              std::max(1, static_cast<int>(q.size.y))};
            if (k.a < 255 && BlendFill(Intersect(at, clip), k)) return;
            const SDL_FRect dst{q.centre.x - q.size.x * 0.5f, q.centre.y - q.size.y * 0.5f,
                                q.size.x, q.size.y};
            SetFillBlend(k.a < 255);
            SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        SetFillBlend(true);
        // A turned plain rect: the four corners as two triangles.
        const float r = q.angle * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        const glm::vec2 hx = glm::vec2(cs, -sn) * q.size.x * 0.5f;  // screen y is down
        const glm::vec2 hy = glm::vec2(sn, cs) * q.size.y * 0.5f;
        const glm::vec2 p[4] = {q.centre - hx - hy, q.centre + hx - hy, q.centre + hx + hy,
                                q.centre - hx + hy};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, k, {0, 0}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
        return;
    }
    Slot& slot = slots_[c.id - 1];
    // A picture zoomed far past the output is drawn only where it shows.
    const glm::ivec2 out = OutputSize();
    if (software_ &&
        std::max(q.size.x, q.size.y) > kHugeDraw * static_cast<float>(std::max(out.x, out.y)) &&
        !CutToClip(q, {slot.w, slot.h}, clip))
        return;
    const SDL_FRect dst{q.centre.x - q.size.x * 0.5f, q.centre.y - q.size.y * 0.5f, q.size.x,
                        q.size.y};
    // An opaque raster at full alpha overwrites what is under it: no
    // blending, which a software rasteriser pays for on every pixel.
    const bool blend = !slot.opaque || k.a < 255;
    if (blend != slot.blended) {
        SDL_SetTextureBlendMode(slot.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        slot.blended = blend;
    }
    SDL_SetTextureColorMod(slot.texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(slot.texture, k.a);
    SDL_Rect src;
    const SDL_Rect* srcp = nullptr;
    if (q.uv != glm::vec4(0, 0, 1, 1)) {
        src.x = static_cast<int>(std::lround(q.uv.x * static_cast<float>(slot.w)));
        src.y = static_cast<int>(std::lround(q.uv.y * static_cast<float>(slot.h)));
        src.w = std::max(
            1, static_cast<int>(std::lround((q.uv.z - q.uv.x) * static_cast<float>(slot.w))));
        src.h = std::max(
            1, static_cast<int>(std::lround((q.uv.w - q.uv.y) * static_cast<float>(slot.h))));
        srcp = &src;
    }
    if (q.angle == 0 && !q.flipX && !q.flipY) {
        const int sw = srcp ? src.w : slot.w, sh = srcp ? src.h : slot.h;
        if (software_ && DrawnOneToOne(q.size, {sw, sh})) {
            // Drawn at about its raster's size: placed on whole pixels at
            // exactly that size and centred where it was, the software
            // renderer copies rows instead of stretching pixel by pixel
            // (rasters are made at about the size drawn, so most draws are
            // this).
            const SDL_Rect at{static_cast<int>(std::lround(q.centre.x - sw * 0.5f)),
                              static_cast<int>(std::lround(q.centre.y - sh * 0.5f)), sw, sh};
            SDL_RenderCopy(renderer_, slot.texture, srcp, &at);
            return;
        }
        SDL_RenderCopyF(renderer_, slot.texture, srcp, &dst);
        return;
    }
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, slot.texture, srcp, &dst, -q.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::SetClip(const ClipRect* rect) {
    clipEmpty_ = rect && (rect->w <= 0 || rect->h <= 0);
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
}

void SdlRenderDevice::Present() {
    FinishFrame();
    // The screen shows the last frame presented: one that changed nothing
    // is not presented again (a GL back buffer would not even hold it).
    if (!unchanged_) SDL_RenderPresent(renderer_);
}

}  // namespace pg
