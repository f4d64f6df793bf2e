#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace pg {
Renderer::Renderer() {
    // A busy level's drawables, so play does not grow the lists.
    sprites_.reserve(1024);
    particles_.reserve(256);
    items_.reserve(1024 + 256);
}

void Renderer::Add(SpriteRenderer* s) {
    AddDrawable(sprites_, s, nextSequence_);
}
void Renderer::Remove(SpriteRenderer* s) {
    RemoveDrawable(sprites_, s);
}
void Renderer::Add(ParticleSystem* p) {
    AddDrawable(particles_, p, nextSequence_);
}
void Renderer::Remove(ParticleSystem* p) {
    RemoveDrawable(particles_, p);
}

void Renderer::Preload(const std::string& sprite, glm::vec2 worldSize) {
    if (sprite.empty() || !(worldSize.x > 0 || worldSize.y > 0)) return;
    for (const auto& [name, size] : preloads_)
        if (size == worldSize && name == sprite) return;
    preloads_.emplace_back(sprite, worldSize);
}

void Renderer::ReleaseLater(uint64_t deviceSerial, TextureId id) {
    if (id) releases_.emplace_back(deviceSerial, id);
}

void Renderer::DrawSprite(RenderDevice& device, const WorldView& view, const SpriteRenderer& s) {
    const glm::vec4 color = s.color * s.look.value.rgba;
    if (s.sprite.empty() || color.a <= 0) return;
    const Transform& t = s.transform();
    const glm::vec3 pos = t.position();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec2 px = s.DrawnSize() * view.pixelsPerUnit;
    if (px.x < 0.5f && px.y < 0.5f) return;
    const glm::vec2 centre = view.ToPixels({pos.x, pos.y});
    if (!view.Visible(centre, 0.71f * std::max(px.x, px.y))) return;
    const TextureId tex = device.SpriteTexture(s.sprite, px);
    if (!tex) return;
    DrawQuad q;
    q.centre = centre;
    q.size = px;
    q.angle = t.rotationZ();
    q.color = color;
    q.flipX = s.flipX != (scale.x < 0);
    q.flipY = s.flipY != (scale.y < 0);
    device.Draw(tex, q);
}

ClipRect Renderer::DrawWorld(RenderDevice& device, glm::vec2 cameraOffset) {
    const glm::ivec2 out = device.OutputSize();
    ScreenState& screen = CurrentScreen();
    screen.width = out.x;
    screen.height = out.y;

    if (!releases_.empty()) {
        for (const auto& [serial, id] : releases_)
            if (serial == device.Serial()) device.ReleaseTexture(id);
        releases_.clear();
    }

    const Viewport vp = screen.GameViewport();
    const ClipRect clip{static_cast<int>(std::lround(vp.x)),
                        static_cast<int>(std::lround(out.y - vp.y - vp.height)),
                        static_cast<int>(std::lround(vp.width)),
                        static_cast<int>(std::lround(vp.height))};
    device.SetClip(nullptr);
    device.Clear({0, 0, 0, 1});
    const Camera* cam = Camera::main();
    device.FillRect(clip, cam ? cam->backgroundColor : glm::vec4{0, 0, 0, 1});
    device.SetClip(&clip);

    if (cam) {
        const glm::vec3 c = cam->transform().position();
        WorldView view;
        view.camera = glm::vec2{c.x, c.y} + cameraOffset;
        view.pixelsPerUnit = vp.width / (2 * ScreenState::kWorldHalfWidth);
        view.viewport = vp;
        view.outputHeight = static_cast<float>(out.y);

        // A quarter larger than asked: a sprite that swells a little in play
        // (a glow, a flame) is still served by it, and so is its own size.
        constexpr float kHeadroom = 1.25f;
        for (const auto& [name, size] : preloads_)
            device.SpriteTexture(name, size * view.pixelsPerUnit * kHeadroom);
        preloads_.clear();

        items_.clear();
        for (SpriteRenderer* s : sprites_)
            items_.push_back({s->sortingOrder, s->transform().position().z,
                              s->registration.value.sequence, s, false});
        for (ParticleSystem* p : particles_)
            if (p->particleCount() > 0)
                items_.push_back({p->sortingOrder, p->transform().position().z,
                                  p->registration.value.sequence, p, true});
        std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            return a.sequence < b.sequence;
        });
        for (const Item& it : items_) {
            if (it.isParticles)
                static_cast<const ParticleSystem*>(it.what)->Draw(device, view);
            else
                DrawSprite(device, view, *static_cast<const SpriteRenderer*>(it.what));
        }
    }

    ++framesDrawn_;
    return clip;
}

}  // namespace pg
