/*
 * Keeps the enabled sprites and particle systems in lists and draws them back to front inside the
 * game viewport. DrawWorld does the frame in order: release textures, rasterise preloads, pair
 * overlays with their bases, sort everything into one item list, then draw from the item
 * FirstVisible picks. Pairing, the coverage test and drawing all go through SpriteQuad, so they
 * agree on where a sprite lies and whether it shows. Preload, ReleaseLater and OnSceneUnload only
 * note work that a later DrawWorld carries out.
 */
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
    composed_.reserve(8);
}

// Sprites and particle systems take numbers from the same counter, so a tie between the two kinds
// is also settled by which was enabled first.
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

// Passes when either side is positive. The same sprite at another size is a separate request,
// since each size may need its own raster.
void Renderer::Preload(const std::string& sprite, glm::vec2 worldSize) {
    if (sprite.empty() || !(worldSize.x > 0 || worldSize.y > 0)) return;
    for (const auto& [name, size] : preloads_)
        if (size == worldSize && name == sprite) return;
    preloads_.emplace_back(sprite, worldSize);
}

// DrawWorld steps this from 0 to 1 to -1, releasing stale rasters on the first two frames; a
// negative value means nothing is pending.
void Renderer::OnSceneUnload() {
    sinceSceneChange_ = 0;
}

// Keeps the device's serial instead of a pointer, so the device need not exist any more when
// DrawWorld compares serials.
void Renderer::ReleaseLater(uint64_t deviceSerial, TextureId id) {
    if (id) releases_.emplace_back(deviceSerial, id);
}

// Works out where and how a sprite is drawn. It returns false, leaving q untouched, when nothing
// would show.
bool Renderer::SpriteQuad(const WorldView& view, const SpriteRenderer& s, DrawQuad& q) {
    const glm::vec4 color = s.color * s.look.value.rgba;
    if (s.sprite.empty() || color.a <= 0) return false;
    const Transform& t = s.transform();
    const glm::vec3 pos = t.position();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec2 px = s.DrawnSize() * view.pixelsPerUnit;
    // Both sides must be under half a pixel: a strip 100 pixels long and 0.2 high is still drawn.
    if (px.x < 0.5f && px.y < 0.5f) return false;
    const glm::vec2 centre = view.ToPixels({pos.x, pos.y});
    // Half the diagonal of a square is about 0.707 of its side, so this reach covers the sprite at
    // any angle.
    if (!view.Visible(centre, 0.71f * std::max(px.x, px.y))) return false;
    q.centre = centre;
    q.size = px;
    q.angle = t.rotationZ();
    q.color = color;
    // A negative scale mirrors the sprite, and a flip on top of that cancels it: flipX with a
    // scale of -1 draws it unflipped.
    q.flipX = s.flipX != (scale.x < 0);
    q.flipY = s.flipY != (scale.y < 0);
    return true;
}

// Falls back to the plain sprite when there is no overlay or the device cannot compose the two.
// The composed flag tells the caller whether the overlay is already in the texture.
TextureId Renderer::TextureFor(RenderDevice& device, const SpriteRenderer& s,
                               const SpriteRenderer* overlay, glm::vec2 pixelSize, bool* composed) {
    const TextureId id = overlay ? device.ComposedTexture(s.sprite, overlay->sprite, pixelSize) : 0;
    if (composed) *composed = id != 0;
    return id ? id : device.SpriteTexture(s.sprite, pixelSize);
}

// Returns the parent's sprite when one quad can stand for both: centres and sizes within half a
// pixel, the same angle, flips and colour, and full alpha. The colour has to match because the
// combined picture is drawn with the base's colour alone.
const SpriteRenderer* Renderer::ComposeTarget(const WorldView& view,
                                              const SpriteRenderer& overlay) {
    const GameObject* parent = overlay.gameObject()->Parent();
    const SpriteRenderer* base = parent ? parent->GetComponent<SpriteRenderer>() : nullptr;
    if (!base || !base->isActiveAndEnabled()) return nullptr;
    DrawQuad a, b;
    if (!SpriteQuad(view, *base, a) || !SpriteQuad(view, overlay, b)) return nullptr;
    const bool same =
        glm::all(glm::lessThanEqual(glm::abs(a.centre - b.centre), glm::vec2(0.5f))) &&
        glm::all(glm::lessThanEqual(glm::abs(a.size - b.size), glm::vec2(0.5f))) &&
        a.angle == b.angle && a.flipX == b.flipX && a.flipY == b.flipY && a.color == b.color &&
        a.color.a >= 1;
    return same ? base : nullptr;
}

void Renderer::DrawSprite(RenderDevice& device, const WorldView& view, const SpriteRenderer& s,
                          const SpriteRenderer* overlay) {
    DrawQuad q;
    // A base with an overlay has already passed this test in ComposeTarget with the same view, so
    // returning here does not lose the overlay.
    if (!SpriteQuad(view, s, q)) return;
    bool composed = false;
    if (const TextureId tex = TextureFor(device, s, overlay, q.size, &composed))
        device.Draw(tex, q);
    // Not composed after all (a sprite missing): the overlay as it would be.
    if (overlay && !composed) DrawSprite(device, view, *overlay, nullptr);
}

// Returns the index to start drawing from. With clip rows 0 to 600, a front tile over 300 to 700
// is not enough, but a further one over -100 to 300 completes the cover, and its index is
// returned. Without full cover the result is 0 and covered stays false.
size_t Renderer::FirstVisible(RenderDevice& device, const WorldView& view, const ClipRect& clip,
                              bool& covered) {
    // From the front back, the rows of the clip that opaque, unturned
    // sprites spanning its whole width cover (the scrolling backdrop tiles);
    // once they cover every row, nothing before them shows.
    covered = false;
    spans_.clear();
    const float left = static_cast<float>(clip.x), right = left + static_cast<float>(clip.w);
    const float top = static_cast<float>(clip.y), bottom = top + static_cast<float>(clip.h);
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& it = items_[i];
        if (it.isParticles) continue;
        const auto& s = *static_cast<const SpriteRenderer*>(it.what);
        DrawQuad q;
        if (!SpriteQuad(view, s, q) || q.color.a < 1 || q.angle != 0) continue;
        const glm::vec2 h = q.size * 0.5f;
        if (q.centre.x - h.x > left || q.centre.x + h.x < right) continue;
        // Asks for the texture at the size and with the overlay DrawSprite will use, so opacity is
        // judged on the picture that is really drawn.
        if (!device.TextureOpaque(TextureFor(device, s, it.overlay, q.size))) continue;
        spans_.emplace_back(q.centre.y - h.y, q.centre.y + h.y);
        // Sorted by upper edge, the spans merge in one pass. At the first gap the pass can stop,
        // since later spans start lower still and cannot fill it.
        std::sort(spans_.begin(), spans_.end());
        float reach = top;
        for (const auto& [from, to] : spans_) {
            if (from > reach) break;
            reach = std::max(reach, to);
        }
        if (reach >= bottom) {
            covered = true;
            return i;
        }
    }
    return 0;
}

ClipRect Renderer::ViewportClip(const RenderDevice& device) {
    const glm::ivec2 out = device.OutputSize();
    // A copy, so measuring a device's viewport leaves the engine's own screen size alone;
    // DrawWorld takes a reference because it means to change it.
    ScreenState screen = CurrentScreen();
    screen.width = out.x;
    screen.height = out.y;
    const Viewport vp = screen.GameViewport();
    // The viewport's y counts up from the bottom and the clip's down from the top: output height
    // 1000 with viewport y 150 and height 800 gives a clip y of 50.
    return {static_cast<int>(std::lround(vp.x)),
            static_cast<int>(std::lround(out.y - vp.y - vp.height)),
            static_cast<int>(std::lround(vp.width)), static_cast<int>(std::lround(vp.height))};
}

// Returns the viewport's clip in output pixels. When hidden, the world is neither prepared nor
// drawn, but releases and the clearing for the bars still happen. Without a camera the viewport is
// filled black.
ClipRect Renderer::DrawWorld(RenderDevice& device, glm::vec2 cameraOffset, bool hidden) {
    const glm::ivec2 out = device.OutputSize();
    ScreenState& screen = CurrentScreen();
    screen.width = out.x;
    screen.height = out.y;

    // The first frame of a new scene lets go of large rasters unused through
    // the old one; the second of those the new scene did not ask for in its
    // first frame (world and UI).
    if (sinceSceneChange_ >= 0) {
        device.ReleaseStaleRasters();
        sinceSceneChange_ = sinceSceneChange_ == 0 ? 1 : -1;
    }
    if (!releases_.empty()) {
        for (const auto& [serial, id] : releases_)
            if (serial == device.Serial()) device.ReleaseTexture(id);
        releases_.clear();
    }

    const Viewport vp = screen.GameViewport();
    const ClipRect clip = ViewportClip(device);
    // Only the bars outside the viewport need the clear; the viewport is
    // filled with the camera's background, or covered by the backdrop.
    device.SetClip(nullptr);
    if (clip.x > 0 || clip.y > 0 || clip.w < out.x || clip.h < out.y) device.Clear({0, 0, 0, 1});
    const Camera* cam = Camera::main();
    const glm::vec4 background = cam ? cam->backgroundColor : glm::vec4{0, 0, 0, 1};
    if (!cam && !hidden) device.FillRect(clip, background);
    device.SetClip(&clip);

    if (cam && !hidden) {
        const glm::vec3 c = cam->transform().position();
        WorldView view;
        view.camera = glm::vec2{c.x, c.y} + cameraOffset;
        view.pixelsPerUnit = vp.width / (2 * ScreenState::kWorldHalfWidth);
        view.viewport = vp;
        view.outputHeight = static_cast<float>(out.y);

        // A quarter larger than asked: a sprite that swells a little in play
        // (a glow, a flame) is still served by it, and so is its own size.
        constexpr float kHeadroom = 1.25f;
        // Not for large sprites (backdrops): their raster is made at the size
        // drawn, and one a quarter larger would cost megabytes.
        constexpr float kLarge = 512;
        for (const auto& [name, size] : preloads_) {
            const glm::vec2 px = size * view.pixelsPerUnit;
            // A sprite 400 pixels across is asked for at 500, while one of 600 is asked for at
            // 600.
            device.SpriteTexture(name, std::max(px.x, px.y) >= kLarge ? px : px * kHeadroom);
        }
        // Cleared only once the rasters have been requested, so preloads wait through frames that
        // are hidden or have no camera.
        preloads_.clear();

        composed_.clear();
        if (device.ComposesSprites())
            for (const SpriteRenderer* s : sprites_)
                if (s->composeOntoParent)
                    if (const SpriteRenderer* base = ComposeTarget(view, *s))
                        composed_.emplace_back(base, s);
        items_.clear();
        for (SpriteRenderer* s : sprites_) {
            const SpriteRenderer* overlay = nullptr;
            bool isOverlay = false;
            for (const auto& [base, over] : composed_) {
                if (base == s) overlay = over;
                if (over == s) isOverlay = true;
            }
            // An overlay gets no item of its own; it is drawn with its base, at the base's place
            // in the order.
            if (!isOverlay)
                items_.push_back({s->sortingOrder, s->transform().position().z,
                                  s->registration.value.sequence, s, false, overlay});
        }
        for (ParticleSystem* p : particles_)
            if (p->particleCount() > 0)
                items_.push_back({p->sortingOrder, p->transform().position().z,
                                  p->registration.value.sequence, p, true});
        // Lower sorting order is drawn first, then larger z (farther away), then the one enabled
        // earlier. Sequence numbers differ between items, so the order is the same each frame
        // although std::sort is not stable.
        std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            return a.sequence < b.sequence;
        });
        bool covered = false;
        const size_t first = FirstVisible(device, view, clip, covered);
        // The background is filled only when the sprites leave some of it showing, which saves
        // painting the whole viewport under a full backdrop.
        if (!covered) {
            device.SetClip(nullptr);
            device.FillRect(clip, background);
            device.SetClip(&clip);
        }
        // Items before first lie wholly behind opaque sprites, particle systems included, so they
        // are skipped.
        for (size_t i = first; i < items_.size(); ++i) {
            const Item& it = items_[i];
            if (it.isParticles)
                static_cast<const ParticleSystem*>(it.what)->Draw(device, view);
            else
                DrawSprite(device, view, *static_cast<const SpriteRenderer*>(it.what), it.overlay);
        }
    }

    return clip;
}

}  // namespace pg
