#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteInfo.h"

namespace pg {

void SpriteRenderer::OnLoaded() {
    // An overlay is drawn composed onto its parent's picture, made as the
    // pair is first drawn: a raster of its own would go unused.
    if (!composeOntoParent) Engine::Current().Get<Renderer>().Preload(sprite, DrawnSize());
}

void SpriteRenderer::OnEnable() {
    Engine::Current().Get<Renderer>().Add(this);
}

void SpriteRenderer::OnDisable() {
    Engine::Current().Get<Renderer>().Remove(this);
}

glm::vec2 SpriteRenderer::WorldSize() const {
    if (size.x != 0 || size.y != 0) return size;
    return SpriteInfo::NaturalSize(sprite) / SpriteInfo::kPixelsPerUnit;
}

glm::vec2 SpriteRenderer::DrawnSize() const {
    const glm::vec3 s = transform().lossyScale();
    // A negative scale mirrors the sprite; the Renderer turns its sign into a flip, so the size
    // stays positive.
    return WorldSize() * glm::vec2(std::abs(s.x), std::abs(s.y));
}

}  // namespace pg
