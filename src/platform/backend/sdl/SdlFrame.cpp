// The frame's draws carried out as it ends: all of them onto the output, or,
// drawn retained (a window's way), only where they differ from the last
// frame's, into a kept picture of the output that is then shown. A menu, a
// panel over a frozen level or a screen whose only motion is a chicken's
// wing costs the few pixels that change and one copy of the picture, not a
// whole frame.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/SdlRenderDevice.h"
#include "platform/core/Log.h"

namespace pg {
namespace {

// Past this share of the output changed, drawing it all onto the output
// costs less than drawing the changes and copying the picture.
constexpr double kRetainedShare = 0.6;
// Separate changed areas kept apart before the nearest are merged.
constexpr size_t kMaxAreas = 4;

double Area(const ClipRect& r) {
    return static_cast<double>(r.w) * static_cast<double>(r.h);
}

bool Empty(const ClipRect& r) {
    return r.w <= 0 || r.h <= 0;
}

ClipRect Union(const ClipRect& a, const ClipRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Touch(const ClipRect& a, const ClipRect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Adds a changed box to a few areas: merged with those it touches, and the
// two whose union grows least merged while there are too many.
void AddChange(std::vector<ClipRect>& areas, ClipRect box) {
    if (Empty(box)) return;
    for (size_t i = 0; i < areas.size();) {
        if (Touch(areas[i], box)) {
            box = Union(areas[i], box);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    areas.push_back(box);
    while (areas.size() > kMaxAreas) {
        size_t a = 0, b = 1;
        double least = -1;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                const double growth =
                    Area(Union(areas[i], areas[j])) - Area(areas[i]) - Area(areas[j]);
                if (least < 0 || growth < least) least = growth, a = i, b = j;
            }
        const ClipRect merged = Union(areas[a], areas[b]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(b));
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(a));
        AddChange(areas, merged);
    }
}

}  // namespace

// Where two frames' draws differ. Those they share at the start and at the
// end are drawn alike; any pixel that none of the others between touch, in
// either frame, is drawn by the same draws in the same order, so it is as
// it was. Between, as many draws in each frame are held one to one.
void SdlRenderDevice::Changes(const std::vector<Command>& last, const std::vector<Command>& now,
                              std::vector<ClipRect>& areas) {
    size_t head = 0;
    while (head < last.size() && head < now.size() && last[head] == now[head]) ++head;
    size_t tail = 0;
    while (tail < last.size() - head && tail < now.size() - head &&
           last[last.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    areas.clear();
    if (last.size() == now.size()) {
        // The same draws, some changed: a pixel none of those touches is
        // drawn by the same draws in the same order.
        for (size_t i = head; i < now.size() - tail; ++i) {
            if (last[i] == now[i]) continue;
            AddChange(areas, last[i].box);
            AddChange(areas, now[i].box);
        }
        return;
    }
    for (size_t i = head; i < last.size() - tail; ++i) AddChange(areas, last[i].box);
    for (size_t i = head; i < now.size() - tail; ++i) AddChange(areas, now[i].box);
}

ClipRect SdlRenderDevice::Intersect(const ClipRect& a, const ClipRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

ClipRect SdlRenderDevice::Reach(const DrawQuad& q, glm::vec2 size) {
    glm::vec2 half = size * 0.5f;
    if (q.angle != 0) {
        const float r = q.angle * 3.14159265358979f / 180.0f;
        const float c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
        half = {c * half.x + s * half.y, s * half.x + c * half.y};
    }
    // A pixel either side for rounding, and for a turned picture's edge.
    const int x0 = static_cast<int>(std::floor(q.centre.x - half.x)) - 2;
    const int y0 = static_cast<int>(std::floor(q.centre.y - half.y)) - 2;
    const int x1 = static_cast<int>(std::ceil(q.centre.x + half.x)) + 2;
    const int y1 = static_cast<int>(std::ceil(q.centre.y + half.y)) + 2;
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderDevice::SetRetained(bool on) {
    retained_ = on && (software_ || SDL_RenderTargetSupported(renderer_));
    pictureValid_ = false;
}

void SdlRenderDevice::ApplyClip(const ClipRect& clip) {
    if (appliedKnown_ && clip == applied_) return;
    const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(renderer_, &r);
    applied_ = clip;
    appliedKnown_ = true;
}

void SdlRenderDevice::CarryWithin(const ClipRect& area) {
    for (const Command& c : commands_) {
        const ClipRect clip = Intersect(c.clip, area);
        if (Empty(clip) || Empty(Intersect(c.box, area))) continue;
        ApplyClip(clip);
        Carry(c, clip);
    }
}

bool SdlRenderDevice::PictureFor(glm::ivec2 size) {
    if (pictureSize_ != size) {
        pictureValid_ = false;
        pictureSize_ = size;
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = nullptr;
    }
    // SDL's software renderer draws into memory of its own (the window's
    // framebuffer, which a present copies to the screen, or the offscreen
    // surface) that keeps its pixels from frame to frame: that is the
    // picture. A GL back buffer is undefined after each present.
    if (software_ || picture_) return true;
    // In the output's own format, the picture is shown by a plain copy.
    const Uint32 format =
        opaqueFormat_ ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    picture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!picture_) {
        DeviceLog().warn("frames drawn whole: no kept picture ({})", EscapeForLog(SDL_GetError()));
        retained_ = false;
        return false;
    }
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    return true;
}

void SdlRenderDevice::FinishFrame() {
    if (commands_.empty()) return;
    const glm::ivec2 out = OutputSize();
    const ClipRect whole{0, 0, out.x, out.y};
    Changes(last_, commands_, areas_);
    double changed = 0;
    for (const ClipRect& a : areas_) changed += Area(Intersect(a, whole));
    const bool small = changed < kRetainedShare * Area(whole);
    const bool kept = retained_ && PictureFor(out);
    if (!kept || !pictureValid_ || (!small && software_)) {
        areas_.assign(1, whole);
        changed = Area(whole);
    }
    // Nothing changed: nothing to draw or show again.
    unchanged_ = kept && areas_.empty();
    if (unchanged_) {
        redrawnShare_ = 0;
    } else if (kept && (small || software_)) {
        // Into the picture: the output itself in software, else a texture
        // then shown whole.
        if (!software_) {
            SDL_SetRenderTarget(renderer_, picture_);
            appliedKnown_ = false;  // each target has a clip of its own
        }
        for (const ClipRect& a : areas_) CarryWithin(Intersect(a, whole));
        if (!software_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            appliedKnown_ = false;
            ApplyClip(whole);
            SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
        }
        pictureValid_ = true;
        redrawnShare_ = changed / Area(whole);
    } else {
        // Most of it changed: drawn whole onto the output, cheaper than
        // into the picture and then shown.
        CarryWithin(whole);
        pictureValid_ = false;
        redrawnShare_ = 1;
    }
    last_.swap(commands_);
    commands_.clear();
    for (const TextureId id : releasing_) DestroyTexture(id);
    releasing_.clear();
}

}  // namespace pg
