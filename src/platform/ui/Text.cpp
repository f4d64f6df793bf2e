/*
 * Draws a label as one textured quad, keeping the rendered text in a cache between frames. DrawUi
 * turns canvas sizes into pixels with ctx.scale, renders again only when the device, text or style
 * differs from the cache, then divides by the same scale to place the quad in node units.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace pg {
namespace {

// Alpha is left out of the colour comparison because DrawUi fixes it at 1 in the style and applies
// the real one to the quad.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.pixelSize == b.pixelSize && glm::vec3(a.color) == glm::vec3(b.color) &&
           a.outlinePixels == b.outlinePixels && a.outlineColor == b.outlineColor &&
           a.wrapWidth == b.wrapWidth && a.align == b.align && a.bold == b.bold;
}

}  // namespace

// No device is at hand here, so the texture goes to the renderer with the serial of the device
// that made it.
Text::~Text() {
    const Cache& c = cache.value;
    if (c.texture && Engine::HasCurrent())
        if (auto* r = Engine::Current().TryGet<Renderer>()) r->ReleaseLater(c.device, c.texture);
}

void Text::DrawUi(RenderDevice& device, const UiDrawContext& ctx, const UiNode& node,
                  const glm::vec4& tint) {
    const float alpha = color.a * tint.a * look.value.rgba.a;
    if (text.empty() || alpha <= 0 || fontSize <= 0) return;
    const int anchor = static_cast<int>(alignment);
    // Relies on TextAnchor's order, three columns per row: LowerCenter is 7, giving column 1 and
    // row 2.
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower

    TextStyle style;
    style.pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * ctx.scale)));
    style.color = {color.r, color.g, color.b, 1};
    style.bold = bold;
    style.outlinePixels =
        outline ? std::max(1, static_cast<int>(std::lround(outlineWidth * ctx.scale))) : 0;
    style.outlineColor = outlineColor;
    // A rect narrower than a letter cannot be wrapped to: such labels size
    // themselves to their text.
    const int width = static_cast<int>(node.rect.size().x * ctx.scale);
    // At scale 1.5 a 32-unit font is 48 pixels, so a rect 20 units wide (30 pixels) gets 0.
    style.wrapWidth = wrap && width >= style.pixelSize ? width : 0;
    style.align = column == 0   ? TextAlign::Left
                  : column == 1 ? TextAlign::Center
                                : TextAlign::Right;

    Cache& c = cache.value;
    if (!c.valid || c.device != device.Serial() || c.text != text || !SameStyle(c.style, style)) {
        // An id made by another device must not be released on this one.
        if (c.texture && c.device == device.Serial()) device.ReleaseTexture(c.texture);
        c.texture = device.CreateText(text, style);
        c.device = device.Serial();
        c.text = text;
        c.style = style;
        // Set even when no texture came back, so a failed text is not retried until something
        // changes.
        c.valid = true;
    }
    if (!c.texture) return;

    // Place the text's box inside the rect by the alignment, in node units.
    const glm::ivec2 px = device.TextureSize(c.texture);
    const glm::vec2 size = glm::vec2(px) / ctx.scale;
    const UiRect& r = node.rect;
    const float x = column == 0   ? r.min.x
                    : column == 1 ? r.centre().x - size.x * 0.5f
                                  : r.max.x - size.x;
    const float y = row == 0 ? r.max.y - size.y : row == 1 ? r.centre().y - size.y * 0.5f : r.min.y;
    DrawQuad q = ctx.Quad(node.xf, {{x, y}, {x + size.x, y + size.y}});
    q.color = glm::vec4(glm::vec3(tint), alpha);
    device.Draw(c.texture, q);
}

}  // namespace pg
