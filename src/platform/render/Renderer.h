#pragma once
// Draws the world through the main camera; the frame draws the UI and takes
// screen captures over it. World drawing order: sortingOrder first
// (higher in front), then z (higher z further back, so a ship at z -2 is in
// front of bullets at 0 and eggs at 1), then the order things were enabled in.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderDevice.h"

namespace pg {

class SpriteRenderer;
class ParticleSystem;

// World units to output pixels (top-left origin) for one frame.
struct WorldView {
    glm::vec2 camera{0, 0};
    float pixelsPerUnit = 100;
    Viewport viewport;
    float outputHeight = 1280;

    glm::vec2 ToPixels(glm::vec2 world) const {
        const float x = viewport.x + viewport.width * 0.5f + (world.x - camera.x) * pixelsPerUnit;
        const float up = viewport.y + viewport.height * 0.5f + (world.y - camera.y) * pixelsPerUnit;
        return {x, outputHeight - up};
    }
    // False when a circle of this radius around the point misses the viewport.
    bool Visible(glm::vec2 px, float radius) const {
        const float top = outputHeight - viewport.y - viewport.height;
        return px.x + radius >= viewport.x && px.x - radius <= viewport.x + viewport.width &&
               px.y + radius >= top && px.y - radius <= top + viewport.height;
    }
};

class Renderer : public EngineService {
  public:
    Renderer();

    void Add(SpriteRenderer* s);
    void Remove(SpriteRenderer* s);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

    // Clears the output, fills the game's viewport with the camera's
    // background and draws the world in it, the camera moved by
    // `cameraOffset` world units (a shake moves the view, not the world).
    // Returns the viewport's clip, which it leaves set on the device.
    // Nothing is drawn under opaque sprites that cover the whole viewport
    // (a backdrop), and with `hidden` (the UI covers it all) no world at all.
    ClipRect DrawWorld(RenderDevice& device, glm::vec2 cameraOffset = {0, 0}, bool hidden = false);
    // The viewport's clip on this device, as DrawWorld sets it.
    static ClipRect ViewportClip(const RenderDevice& device);

    // A sprite that will be drawn at about this world size: the next frame
    // drawn rasterises it first, so its first appearance in play does not.
    void Preload(const std::string& sprite, glm::vec2 worldSize);

    // Textures of destroyed components are released at the next draw on the
    // device that made them (the device may be gone by the time they die).
    void ReleaseLater(uint64_t deviceSerial, TextureId id);

    size_t SpriteCount() const { return sprites_.size(); }
    void OnSceneUnload() override;

  private:
    struct Item {
        int order;
        float z;
        uint64_t sequence;
        void* what;
        bool isParticles;
        const SpriteRenderer* overlay = nullptr;  // composed onto this sprite
    };

    // The quad a sprite draws as; false when it draws nothing this frame.
    static bool SpriteQuad(const WorldView& view, const SpriteRenderer& s, DrawQuad& q);
    void DrawSprite(RenderDevice& device, const WorldView& view, const SpriteRenderer& s,
                    const SpriteRenderer* overlay);
    // The texture a sprite draws with, its overlay composed onto it if any;
    // `composed` (if given) says whether the overlay is in it.
    static TextureId TextureFor(RenderDevice& device, const SpriteRenderer& s,
                                const SpriteRenderer* overlay, glm::vec2 pixelSize,
                                bool* composed = nullptr);
    // The sprite an overlay can be composed onto this frame, or null.
    static const SpriteRenderer* ComposeTarget(const WorldView& view,
                                               const SpriteRenderer& overlay);
    // The first item drawn: the last one from which opaque sprites cover the
    // whole clip (0 when none do); `covered` says whether they do.
    size_t FirstVisible(RenderDevice& device, const WorldView& view, const ClipRect& clip,
                        bool& covered);

    std::vector<SpriteRenderer*> sprites_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Item> items_;
    // This frame's overlays composed onto their parents' sprites.
    std::vector<std::pair<const SpriteRenderer*, const SpriteRenderer*>> composed_;
    std::vector<std::pair<uint64_t, TextureId>> releases_;
    std::vector<std::pair<std::string, glm::vec2>> preloads_;
    std::vector<std::pair<float, float>> spans_;  // rows covered by opaque sprites
    uint64_t nextSequence_ = 1;
    // Frames drawn since the scene changed, while the old scene's large
    // rasters are being let go (see RenderDevice::ReleaseStaleRasters).
    int sinceSceneChange_ = -1;
};

}  // namespace pg
