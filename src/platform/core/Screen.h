#pragma once
// The drawable area and the portrait letterbox every part of the engine maps
// through: the world is always 7.2 units wide; its height follows the window's
// shape between 9:16 and 20:9, and bars fill what is left.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

namespace pg {

// How the screen is turned, as a phone's engine names it. LandscapeLeft is
// also called Landscape, and that is the name it goes by.
enum class ScreenOrientation : int32_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
// "Portrait", "PortraitUpsideDown", "Landscape", "LandscapeRight", "AutoRotation".
const char* OrientationName(ScreenOrientation o);

// How the device is held, as its sensors tell.
enum class DeviceOrientation : int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

struct Viewport {
    // In output pixels, origin bottom-left.
    float x = 0, y = 0, width = 720, height = 1280;
};

struct ScreenState {
    static constexpr float kWorldHalfWidth = 3.6f;
    static constexpr float kMinAspect = 16.0f / 9.0f;  // height / width
    static constexpr float kMaxAspect = 20.0f / 9.0f;
    static constexpr float kCanvasWidth = 720.0f;

    int width = 720;  // output pixels
    int height = 1280;
    // A desktop has neither a turning screen nor sensors: the window's shape
    // stands for both (wider than tall is landscape left, else portrait)
    // unless a test or tool sets what the device reports.
    std::optional<ScreenOrientation> orientationSet;
    std::optional<DeviceOrientation> deviceOrientationSet;

    ScreenOrientation Orientation() const;
    DeviceOrientation DeviceOrientationNow() const;

    Viewport GameViewport() const;
    float WorldHalfHeight() const;
    // Window pixel (origin bottom-left) to world and back, for a camera at
    // the given world centre.
    glm::vec2 ScreenToWorld(glm::vec2 screen, glm::vec2 cameraCentre) const;
    glm::vec2 WorldToScreen(glm::vec2 world, glm::vec2 cameraCentre) const;
    // The UI canvas is 720 units wide and as tall as the viewport's shape.
    float CanvasHeight() const;
    float CanvasScale() const;  // output pixels per canvas unit
};

}  // namespace pg
