#include "platform/backend/sdl/SdlSoftware.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pg {

bool CutToClip(DrawQuad& q, glm::ivec2 texels, const ClipRect& clip) {
    if (clip.w <= 0 || clip.h <= 0 || q.size.x <= 0 || q.size.y <= 0) return false;
    // Screen offsets from the centre to the quad's own axes and back; screen
    // y is down and the angle counter-clockwise as seen.
    const float r = q.angle * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const auto toQuad = [&](glm::vec2 d) {
        return glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    };
    const auto toScreen = [&](glm::vec2 l) {
        return glm::vec2(l.x * c + l.y * s, -l.x * s + l.y * c);
    };
    glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    for (const glm::vec2 corner :
         {glm::vec2(clip.x, clip.y), glm::vec2(clip.x + clip.w, clip.y),
          glm::vec2(clip.x, clip.y + clip.h), glm::vec2(clip.x + clip.w, clip.y + clip.h)}) {
        const glm::vec2 l = toQuad(corner - q.centre);
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    // On whole texels, from the quad's edge: the texels spanned by the uv
    // part, each size / n wide.
    const glm::vec2 half = q.size * 0.5f;
    const glm::vec2 n{static_cast<float>(texels.x) * (q.uv.z - q.uv.x),
                      static_cast<float>(texels.y) * (q.uv.w - q.uv.y)};
    if (n.x < 1 || n.y < 1) return false;
    const glm::vec2 t0 = glm::clamp(glm::floor((lo + half) / q.size * n), glm::vec2(0), n);
    const glm::vec2 t1 = glm::clamp(glm::ceil((hi + half) / q.size * n), glm::vec2(0), n);
    if (t1.x <= t0.x || t1.y <= t0.y) return false;
    const glm::vec2 from = t0 / n * q.size - half, to = t1 / n * q.size - half;
    // The texels cut, mirrored where the picture is.
    glm::vec2 f0 = t0 / n, f1 = t1 / n;
    if (q.flipX) f0.x = 1 - f0.x, f1.x = 1 - f1.x, std::swap(f0.x, f1.x);
    if (q.flipY) f0.y = 1 - f0.y, f1.y = 1 - f1.y, std::swap(f0.y, f1.y);
    const glm::vec2 span{q.uv.z - q.uv.x, q.uv.w - q.uv.y};
    q.uv = {q.uv.x + span.x * f0.x, q.uv.y + span.y * f0.y, q.uv.x + span.x * f1.x,
            q.uv.y + span.y * f1.y};
    q.centre += toScreen((from + to) * 0.5f);
    q.size = to - from;
    return true;
}

namespace {

// Two 8-bit values, each times `keep` (at most 255) in a 16-bit lane of a
// word, divided by 255 rounded down as SDL divides, lane by lane.
inline uint32_t KeepTwo(uint32_t lanes, uint32_t keep) {
    const uint32_t x = lanes * keep;
    return ((x + 0x00010001u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Blends a row of pixels: each byte to byte * keep / 255 + its add, then
// only the bytes in `mask` kept. Four pixels at a time, so the compiler
// makes it vector instructions.
void BlendRow(uint32_t* p, int count, uint32_t keep, uint32_t addLow, uint32_t addHigh,
              uint32_t mask) {
    const auto blend = [=](uint32_t v) {
        const uint32_t low = KeepTwo(v & 0x00ff00ffu, keep) + addLow;
        const uint32_t high = KeepTwo((v >> 8) & 0x00ff00ffu, keep) + addHigh;
        return (low | (high << 8)) & mask;
    };
    constexpr int kBlock = 4;
    int i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (int j = 0; j < kBlock; ++j) p[i + j] = blend(p[i + j]);
    for (; i < count; ++i) p[i] = blend(p[i]);
}

}  // namespace

bool BlendFillSurface(SDL_Surface* surface, const ClipRect& rect, SDL_Color color) {
    const SDL_PixelFormat* f = surface ? surface->format : nullptr;
    if (!f || f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss || f->Rshift % 8 ||
        f->Gshift % 8 || f->Bshift % 8 || (f->Amask && (f->Aloss || f->Ashift % 8)))
        return false;
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.w, surface->w),
              y1 = std::min(rect.y + rect.h, surface->h);
    if (x1 <= x0 || y1 <= y0) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    // SDL's own sums: the colour premultiplied, what is under it kept by
    // (255 - alpha) / 255, in whole numbers; alpha, where the format has
    // it, as a colour of value 255; a byte of neither ends 0, as SDL
    // writes it. Bytes 0 and 2 of a pixel blend in one word, 1 and 3 in
    // another.
    const uint32_t a = color.a;
    uint32_t addLow = 0, addHigh = 0;
    const auto add = [&](uint32_t shift, uint32_t value) {
        const uint32_t byte = shift / 8;
        (byte % 2 ? addHigh : addLow) |= value << (byte / 2 * 16);
    };
    add(f->Rshift, color.r * a / 255);
    add(f->Gshift, color.g * a / 255);
    add(f->Bshift, color.b * a / 255);
    if (f->Amask) add(f->Ashift, a);
    const uint32_t mask = f->Rmask | f->Gmask | f->Bmask | f->Amask;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface->pitch) +
                    x0;
        BlendRow(row, x1 - x0, 255 - a, addLow, addHigh, mask);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace pg
