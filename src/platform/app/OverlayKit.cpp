/*
 * Turns sprites and labels given in canvas units into pixel quads: the painter sizes and places
 * them through the layout, gets a texture from the label cache or the device, and draws it at
 * once. A layout is worked out from one screen state, so a resized window needs a new one. Label
 * textures belong to the cache, which frees them through the device that made them.
 */
#include "platform/app/OverlayKit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/JsonReader.h"

namespace pg {
namespace {

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.pixelSize == b.pixelSize && a.color == b.color && a.outlinePixels == b.outlinePixels &&
           a.wrapWidth == b.wrapWidth;
}

}  // namespace

OverlayLooks OverlayLooks::Parse(std::string_view text, const std::string& file) {
    const nlohmann::json doc = ParseDataFile(text, file);
    JsonObject root(JsonValue(doc, file), {"advert", "checkout"});
    OverlayLooks looks;
    JsonObject ad(root.Required("advert"), {"banner", "bannerText", "action", "close", "timer"});
    // Filled by position: the names must follow the order of the struct's fields, and since all
    // are strings the compiler would accept a swap.
    looks.advert = {ad.Required("banner").String(), ad.Required("bannerText").String(),
                    ad.Required("action").String(), ad.Required("close").String(),
                    ad.Required("timer").String()};
    JsonObject checkout(root.Required("checkout"), {"panel", "buy", "cancel"});
    looks.checkout = {checkout.Required("panel").String(), checkout.Required("buy").String(),
                      checkout.Required("cancel").String()};
    return looks;
}

OverlayLooks OverlayLooks::Load() {
    std::string text;
    if (!Assets::Read(kFile, text)) {
        DeviceLog().error("overlays: no {} among the assets", kFile);
        return {};
    }
    // Only a DataError ends in the plain looks; any other exception goes on to the caller.
    try {
        return Parse(text, kFile);
    } catch (const DataError& e) {
        DeviceLog().error("overlays: {}", e.what());
        return {};
    }
}

OverlayLayout::OverlayLayout(const ScreenState& s) {
    const Viewport v = s.GameViewport();
    // A viewport 1080 pixels wide gives 1.5 pixels a unit, and 1920 high is then 1280 units.
    scale = v.width / ScreenState::kCanvasWidth;
    left = v.x;
    // The viewport's y counts from the bottom: on a 2000 pixel screen, y 30 and height 1920 leave
    // 50 above it.
    top = static_cast<float>(s.height) - v.y - v.height;
    width = ScreenState::kCanvasWidth;
    height = v.height / scale;
}

ClipRect OverlayLayout::Rect(float x, float y, float w, float h) const {
    const glm::vec2 a = At(x, y);
    return {static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
            static_cast<int>(std::lround(Px(w))), static_cast<int>(std::lround(Px(h)))};
}

bool OverlayLayout::Inside(const ClipRect& r, glm::vec2 p) {
    // The right and bottom edges are outside, so of two rectangles that touch only one takes a
    // point on the seam.
    return p.x >= static_cast<float>(r.x) && p.x < static_cast<float>(r.x + r.w) &&
           p.y >= static_cast<float>(r.y) && p.y < static_cast<float>(r.y + r.h);
}

glm::vec2 OverlayLayout::FromTop(glm::vec2 p, const ScreenState& s) {
    return {p.x, static_cast<float>(s.height) - p.y};
}

// With labels still held, the device must be alive here, and so also when the destructor runs.
void OverlayLabels::ReleaseAll() {
    if (device_)
        for (const Cached& c : labels_) device_->ReleaseTexture(c.texture);
    labels_.clear();
}

TextureId OverlayLabels::Get(RenderDevice& device, std::string_view text, const TextStyle& style) {
    // The serial is compared, not the address, as a new device may be allocated where the old one
    // stood.
    if (device.Serial() != deviceSerial_) {
        // Textures of another device are that device's to free.
        labels_.clear();
        device_ = &device;
        deviceSerial_ = device.Serial();
    }
    for (const Cached& c : labels_)
        if (c.text == text && SameStyle(c.style, style)) return c.texture;
    // Tested before the new label is made, so the id returned below is never among those released.
    if (labels_.size() > limit_) ReleaseAll();
    const TextureId id = device.CreateText(text, style);
    // A failure is not kept, so the next call tries again.
    if (id) labels_.push_back({std::string(text), style, id});
    return id;
}

void OverlayPainter::Text(std::string_view text, float size, float outlineWidth, glm::vec2 at,
                          glm::vec4 color, float wrap) const {
    TextStyle style;
    style.pixelSize = std::max(8, static_cast<int>(layout.Px(size)));
    style.color = color;
    // A wanted outline never vanishes on a small window: 2 units at scale 0.25 truncate to 0 and
    // become 1 pixel.
    style.outlinePixels =
        outlineWidth > 0 ? std::max(1, static_cast<int>(layout.Px(outlineWidth))) : 0;
    style.outlineColor = outline;
    style.wrapWidth = wrap > 0 ? static_cast<int>(layout.Px(wrap)) : 0;
    const TextureId id = labels.Get(device, text, style);
    if (!id) return;
    DrawQuad t;
    // The text was made at output size, so its texture's size is used unscaled.
    t.size = glm::vec2(device.TextureSize(id));
    t.centre = layout.At(at);
    device.Draw(id, t);
}

bool OverlayPainter::Sprite(std::string_view name, glm::vec2 centre, glm::vec2 size) const {
    DrawQuad s;
    s.size = {layout.Px(size.x), layout.Px(size.y)};
    s.centre = layout.At(centre);
    const TextureId id = device.SpriteTexture(name, s.size);
    if (id) device.Draw(id, s);
    return id != 0;
}

}  // namespace pg
