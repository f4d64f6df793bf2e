#pragma once
// What the engine knows of a sprite without drawing it: its own size, read
// from the SVG's root element. Sizes in the world default to 100 SVG pixels
// per unit, so layout is the same with or without a drawing device.
#include <glm/glm.hpp>
#include <string_view>

namespace pg {

namespace SpriteInfo {
constexpr float kPixelsPerUnit = 100;
// Larger declared sizes (or ones that are not finite) mark a broken file.
constexpr float kMaxSide = 16384;
// The size of sprites/<name>.svg in SVG pixels (width/height, else the
// viewBox); {0, 0} when there is no such sprite or it is refused. Cached by
// name, for the calling thread.
glm::vec2 NaturalSize(std::string_view name);
// True for a sprite whose declared size is not finite or over kMaxSide: it
// is logged once with its file (once a thread) and never drawn.
bool Refused(std::string_view name);
// The size an SVG document declares for itself; {0, 0} when it declares none.
glm::vec2 ParseSvgSize(std::string_view svg);
// Forgets the calling thread's cached sizes (after the asset roots change).
void ClearCache();
}  // namespace SpriteInfo

}  // namespace pg
