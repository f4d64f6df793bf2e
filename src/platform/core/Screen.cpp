/*
 * Derives the letterboxed game rectangle from the window's pixel size and converts points between
 * window pixels and world units through it. GameViewport is the base: world height, canvas height
 * and scale and both conversions start from its result, so a change to its fit moves them
 * together. Nothing is cached, so a new width or height takes effect on the next call.
 */
#include "platform/core/Screen.h"

#include <algorithm>

namespace pg {

const char* OrientationName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "Landscape";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        case ScreenOrientation::AutoRotation:
            return "AutoRotation";
    }
    // Reached only by a value outside the enum, such as a number cast to it.
    return "Unknown";
}

ScreenOrientation ScreenState::Orientation() const {
    if (orientationSet) return *orientationSet;
    // A square window counts as portrait, since the test is strict.
    return width > height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

DeviceOrientation ScreenState::DeviceOrientationNow() const {
    if (deviceOrientationSet) return *deviceOrientationSet;
    return width > height ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
}

Viewport ScreenState::GameViewport() const {
    // At least 1, so a window of zero size still gives finite divisions below.
    const float w = static_cast<float>(std::max(1, width));
    const float h = static_cast<float>(std::max(1, height));
    // 1920x1080 has a ratio of 0.5625, raised to 16/9: the viewport is 607.5 wide and x becomes
    // 656.25.
    const float aspect = std::clamp(h / w, kMinAspect, kMaxAspect);
    Viewport v;
    if (h / w > aspect) {  // taller than 20:9: bars above and below
        v.width = w;
        v.height = w * aspect;
    } else {  // wider than 9:16: bars at the sides
        v.height = h;
        v.width = h / aspect;
    }
    v.x = (w - v.width) * 0.5f;
    v.y = (h - v.height) * 0.5f;
    return v;
}

float ScreenState::WorldHalfHeight() const {
    const Viewport v = GameViewport();
    return kWorldHalfWidth * v.height / v.width;
}

glm::vec2 ScreenState::ScreenToWorld(glm::vec2 s, glm::vec2 centre) const {
    const Viewport v = GameViewport();
    // Not clamped: a point in a bar gives a value outside 0..1 and so a world point outside the
    // view.
    const float u = (s.x - v.x) / v.width;   // 0..1 across the viewport
    const float t = (s.y - v.y) / v.height;  // 0..1 up the viewport
    return {centre.x + (u * 2 - 1) * kWorldHalfWidth, centre.y + (t * 2 - 1) * WorldHalfHeight()};
}

glm::vec2 ScreenState::WorldToScreen(glm::vec2 w, glm::vec2 centre) const {
    const Viewport v = GameViewport();
    // The inverse of ScreenToWorld; both must use the same viewport and half sizes to round-trip.
    const float u = ((w.x - centre.x) / kWorldHalfWidth + 1) * 0.5f;
    const float t = ((w.y - centre.y) / WorldHalfHeight() + 1) * 0.5f;
    return {v.x + u * v.width, v.y + t * v.height};
}

float ScreenState::CanvasHeight() const {
    const Viewport v = GameViewport();
    return kCanvasWidth * v.height / v.width;
}

float ScreenState::CanvasScale() const {
    return GameViewport().width / kCanvasWidth;
}

}  // namespace pg
