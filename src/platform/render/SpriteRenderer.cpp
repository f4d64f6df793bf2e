#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteInfo.h"

namespace pg {

void SpriteRenderer::OnLoaded() {
    const glm::vec3 s = transform().lossyScale();
    Engine::Current().Get<Renderer>().Preload(sprite, WorldSize() * glm::vec2(std::abs(s.x), std::abs(s.y)));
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

}  // namespace pg
