/*
 * Numbers the devices, measures how much of a quad lies inside a clip, and holds the process-wide
 * factory for offscreen devices. The counter and the factory pointer are atomic because several
 * threads may use them.
 */
#include "platform/render/RenderDevice.h"

#include <array>
#include <atomic>
#include <cmath>

namespace pg {
namespace {
std::atomic<uint64_t> nextSerial{1};
// Installed by the back end as the program starts; read by the engines of
// every thread.
std::atomic<OffscreenDeviceFactory> offscreenFactory{nullptr};
}  // namespace

RenderDevice::RenderDevice() : serial_(nextSerial++) {}

// Negated tests reject NaN sizes too. Unturned quads need only a rectangle intersection; turned
// ones are clipped as polygons.
double CoveredPixels(const DrawQuad& q, const ClipRect& clip) {
    if (clip.w <= 0 || clip.h <= 0 || !(q.size.x > 0) || !(q.size.y > 0)) return 0;
    const float x0 = static_cast<float>(clip.x), y0 = static_cast<float>(clip.y);
    const float x1 = x0 + static_cast<float>(clip.w), y1 = y0 + static_cast<float>(clip.h);
    const glm::vec2 h = q.size * 0.5f;
    if (q.angle == 0) {
        const float w = std::min(q.centre.x + h.x, x1) - std::max(q.centre.x - h.x, x0);
        const float t = std::min(q.centre.y + h.y, y1) - std::max(q.centre.y - h.y, y0);
        return w > 0 && t > 0 ? static_cast<double>(w) * static_cast<double>(t) : 0;
    }
    // The turned corners cut by each side of the clip in turn; a convex
    // polygon of at most eight corners remains.
    const float r = q.angle * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    // With y down, the minus sign makes positive angles counter-clockwise: at 90 degrees hx points
    // up the screen.
    const glm::vec2 hx = glm::vec2(c, -s) * h.x, hy = glm::vec2(s, c) * h.y;
    std::array<glm::vec2, 12> poly{q.centre - hx - hy, q.centre + hx - hy, q.centre + hx + hy,
                                   q.centre - hx + hy};
    std::array<glm::vec2, 12> next{};
    size_t n = 4;
    // Keeps the inside corners and adds a point wherever an edge crosses the side. If no corner is
    // left, n is 0 and the area comes out as 0.
    const auto cut = [&](auto inside, auto cross) {
        size_t m = 0;
        for (size_t i = 0; i < n; ++i) {
            const glm::vec2 a = poly[i], b = poly[(i + 1) % n];
            const bool ina = inside(a), inb = inside(b);
            if (ina) next[m++] = a;
            if (ina != inb) next[m++] = cross(a, b);
        }
        poly = next;
        n = m;
    };
    // Called only for edges whose ends lie on opposite sides, so the divisor is not zero.
    const auto atX = [](glm::vec2 a, glm::vec2 b, float x) {
        return glm::vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
    const auto atY = [](glm::vec2 a, glm::vec2 b, float y) {
        return glm::vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
    cut([&](glm::vec2 p) { return p.x >= x0; },
        [&](glm::vec2 a, glm::vec2 b) { return atX(a, b, x0); });
    cut([&](glm::vec2 p) { return p.x <= x1; },
        [&](glm::vec2 a, glm::vec2 b) { return atX(a, b, x1); });
    cut([&](glm::vec2 p) { return p.y >= y0; },
        [&](glm::vec2 a, glm::vec2 b) { return atY(a, b, y0); });
    cut([&](glm::vec2 p) { return p.y <= y1; },
        [&](glm::vec2 a, glm::vec2 b) { return atY(a, b, y1); });
    double twice = 0;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % n];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    // The sum's sign depends on which way round the corners run, so only its size counts.
    return std::abs(twice) * 0.5;
}

void SetOffscreenDeviceFactory(OffscreenDeviceFactory factory) {
    offscreenFactory = factory;
}

std::unique_ptr<RenderDevice> CreateOffscreenDevice(int width, int height) {
    // Loaded once, so the null test and the call see the same pointer even if another thread
    // installs a factory in between.
    const OffscreenDeviceFactory factory = offscreenFactory.load();
    return factory ? factory(width, height) : nullptr;
}

}  // namespace pg
