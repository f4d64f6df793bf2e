#pragma once
// What the runtime's own overlays (the adverts, the store's checkout) share:
// canvas units over the game's viewport (720 across, y down from its top)
// turned into output pixels, their hit tests, the text labels they keep as
// textures, and a painter for sprites and labels in canvas units.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/render/RenderDevice.h"

namespace pg {

struct OverlayLayout {
    float left, top, scale, width, height;  // width and height in canvas units

    explicit OverlayLayout(const ScreenState& s);
    glm::vec2 At(float x, float y) const { return {left + x * scale, top + y * scale}; }
    glm::vec2 At(glm::vec2 p) const { return At(p.x, p.y); }
    float Px(float units) const { return units * scale; }
    // Output pixels of a rectangle given by its top-left corner and size.
    ClipRect Rect(float x, float y, float w, float h) const;
    // The same given by its centre.
    ClipRect Centred(glm::vec2 centre, glm::vec2 size) const {
        return Rect(centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y);
    }
    glm::vec2 Centre() const { return {width / 2, height / 2}; }

    static bool Inside(const ClipRect& r, glm::vec2 p);
    // Input positions are output pixels from the bottom; drawing's are from the top.
    static glm::vec2 FromTop(glm::vec2 p, const ScreenState& s);
};

// Text textures an overlay draws, made once each; past `limit` of them
// (the sizes a window has had add up) all are dropped and made afresh.
class OverlayLabels {
  public:
    explicit OverlayLabels(size_t limit) : limit_(limit) {}
    ~OverlayLabels() { ReleaseAll(); }
    OverlayLabels(const OverlayLabels&) = delete;
    OverlayLabels& operator=(const OverlayLabels&) = delete;

    // 0 when the device could not make it.
    TextureId Get(RenderDevice& device, std::string_view text, const TextStyle& style);
    void ReleaseAll();

  private:
    struct Cached {
        std::string text;
        TextStyle style;
        TextureId texture;
    };
    size_t limit_;
    RenderDevice* device_ = nullptr;
    uint64_t deviceSerial_ = 0;
    std::vector<Cached> labels_;
};

// How the runtime's overlays look, from the game's data (kFile): the sprites
// they draw with and the banners' line. Every field is required.
struct OverlayLooks {
    static constexpr const char* kFile = "ui/overlays.json";
    struct Advert {
        std::string banner, bannerText, action, close, timer;
    } advert;
    struct Checkout {
        std::string panel, buy, cancel;
    } checkout;

    // Throws a DataError naming the file and the field.
    static OverlayLooks Parse(std::string_view text, const std::string& file);
    // From the assets. A missing or broken file is logged and leaves every
    // name empty: the overlays then draw their plain fills.
    static OverlayLooks Load();
};

// Sprites and outlined labels placed in canvas units.
struct OverlayPainter {
    RenderDevice& device;
    const OverlayLayout& layout;
    OverlayLabels& labels;
    glm::vec4 outline;  // the labels' outline colour

    // `size` and `outlineWidth` in canvas units; `wrap` 0 for one line.
    void Text(std::string_view text, float size, float outlineWidth, glm::vec2 at, glm::vec4 color,
              float wrap = 0) const;
    // False when there is no such sprite.
    bool Sprite(std::string_view name, glm::vec2 centre, glm::vec2 size) const;
};

}  // namespace pg
