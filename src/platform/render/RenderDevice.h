#pragma once
// The drawing interface the Renderer and the UI draw through. Positions are
// output pixels with the origin at the top-left and y down, the device's own
// space; the Renderer maps world and canvas coordinates into it. Textures are
// numbered by the device that made them and mean nothing to another device.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/FileSystem.h"

namespace pg {

using TextureId = uint32_t;  // 0: no texture (draws a plain quad)

struct DrawQuad {
    glm::vec2 centre{0, 0};  // output pixels
    glm::vec2 size{0, 0};    // output pixels
    float angle = 0;         // degrees, counter-clockwise as seen on screen
    glm::vec4 color{1, 1, 1, 1};
    // The part of the texture drawn, as fractions (x0, y0, x1, y1), y down.
    glm::vec4 uv{0, 0, 1, 1};
    bool flipX = false;
    bool flipY = false;
    bool operator==(const DrawQuad&) const = default;
};

enum class TextAlign : int32_t { Left, Center, Right };

struct TextStyle {
    int pixelSize = 24;
    glm::vec4 color{1, 1, 1, 1};  // alpha is left to the draw's modulation
    bool bold = true;
    int outlinePixels = 0;  // 0: no outline
    glm::vec4 outlineColor{0, 0, 0, 1};
    int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
    TextAlign align = TextAlign::Center;
};

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;  // output pixels, top-left origin
    bool operator==(const ClipRect&) const = default;
};

// What the draws since the last reset wrote, for measuring overdraw: each
// call counts the pixels it covers inside the clip (a clear counts the whole
// output), and those it blended rather than overwrote.
struct DrawStats {
    uint64_t draws = 0;
    double pixels = 0;
    double blendedPixels = 0;
};

// The pixels a quad covers inside the clip: the turned rectangle cut to the
// clip, exactly (not its bounding box).
double CoveredPixels(const DrawQuad& quad, const ClipRect& clip);

class RenderDevice {
  public:
    RenderDevice();
    virtual ~RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Unique per device in this process, so caches can tell devices apart.
    uint64_t Serial() const { return serial_; }

    virtual glm::ivec2 OutputSize() const = 0;

    // The sprite "name" (sprites/<name>.svg) rasterised for drawing at about
    // pixelSize. Rasterisations are cached in steps of a few percent, so a
    // sprite drawn at the same size is rasterised once. 0 when it is missing.
    virtual TextureId SpriteTexture(std::string_view name, glm::vec2 pixelSize) = 0;
    // Whether ComposedTexture can make pictures: a sprite with its overlay
    // (a soft nebula laid over a backdrop) drawn once as one opaque picture
    // instead of twice, the second blended over the whole of the first.
    virtual bool ComposesSprites() const { return false; }
    // The sprite "base" with "overlay" blended over it, both fitted to about
    // pixelSize; 0 when either is missing (then they are drawn apart).
    virtual TextureId ComposedTexture(std::string_view base, std::string_view overlay,
                                      glm::vec2 pixelSize) {
        (void)base, (void)overlay, (void)pixelSize;
        return 0;
    }
    // A new texture holding the text; 0 for empty text or on failure.
    virtual TextureId CreateText(std::string_view text, const TextStyle& style) = 0;
    virtual void ReleaseTexture(TextureId id) = 0;
    // Releases the rasters of large sprites (backdrops, panels) not asked
    // for since the last call; called as scenes change, so a scene's large
    // pictures do not outlive it. Small rasters stay cached.
    virtual void ReleaseStaleRasters() {}
    // Called as each frame's drawing begins, so a device can tell a size
    // asked for frame after frame from one that changes.
    virtual void BeginFrame() {}
    virtual glm::ivec2 TextureSize(TextureId id) const = 0;
    // True when every pixel of the texture is opaque, so drawing it at full
    // alpha hides what is under it.
    virtual bool TextureOpaque(TextureId id) const {
        (void)id;
        return false;
    }

    virtual void Clear(const glm::vec4& color) = 0;
    // Axis-aligned, no texture.
    virtual void FillRect(const ClipRect& rect, const glm::vec4& color) = 0;
    virtual void Draw(TextureId texture, const DrawQuad& quad) = 0;
    virtual void SetClip(const ClipRect* rect) = 0;  // null: the whole output

    // The output as RGBA bytes, rows from the top; false when unreadable.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba) = 0;
    // Writes the output as a PNG file, whole or not at all (WriteWholeFile).
    virtual bool SavePng(const std::string& path, Replace replace) = 0;

    const DrawStats& Stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

  protected:
    void CountDraw(double pixels, bool blended) {
        ++stats_.draws;
        stats_.pixels += pixels;
        if (blended) stats_.blendedPixels += pixels;
    }

  private:
    uint64_t serial_;
    DrawStats stats_;
};

// Offscreen devices for headless drawing come from the back end that can make
// them (the SDL one); the engine itself has none.
using OffscreenDeviceFactory = std::unique_ptr<RenderDevice> (*)(int width, int height);
void SetOffscreenDeviceFactory(OffscreenDeviceFactory factory);
// Null when no factory is installed or the device could not be made.
std::unique_ptr<RenderDevice> CreateOffscreenDevice(int width, int height);

}  // namespace pg
