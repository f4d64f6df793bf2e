#pragma once
// The SDL colour of a drawing colour, for the device's files.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace pg {

inline Uint8 SdlChannel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

inline SDL_Color SdlColor(const glm::vec4& c) {
    return {SdlChannel(c.r), SdlChannel(c.g), SdlChannel(c.b), SdlChannel(c.a)};
}

}  // namespace pg
