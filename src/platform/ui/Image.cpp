/*
 * Draws a sprite or a plain rect as one quad, and answers whether that quad hides a clip area.
 * DrawUi and Covers take the rect from Box and multiply the same three colours, and they must stay
 * in step: a yes from Covers lets earlier drawing be skipped.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/render/SpriteInfo.h"

namespace pg {

UiRect Image::Box(const UiNode& node) const {
    UiRect box = node.rect;
    if (preserveAspect && !sprite.empty()) {
        const glm::vec2 natural = SpriteInfo::NaturalSize(sprite);
        const glm::vec2 size = box.size();
        if (natural.x > 0 && natural.y > 0 && size.x > 0 && size.y > 0) {
            // The smaller ratio makes both sides fit: a 200x100 sprite in a 100x100 rect gets k =
            // 0.5 and is drawn 100x50, centred.
            const float k = std::min(size.x / natural.x, size.y / natural.y);
            const glm::vec2 fit = natural * k;
            const glm::vec2 mid = box.centre();
            box = {mid - fit * 0.5f, mid + fit * 0.5f};
        }
    }
    return box;
}

bool Image::Covers(RenderDevice& device, const UiDrawContext& ctx, const UiNode& node,
                   const glm::vec4& tint, const ClipRect& clip) {
    if ((color * tint * look.value.rgba).a < 1 || fillAmount < 1) return false;
    const DrawQuad q = ctx.Quad(node.xf, Box(node));
    // The edge comparison below only holds for an upright quad; false is the cautious answer,
    // costing no more than extra drawing.
    if (q.angle != 0 || q.flipX || q.flipY) return false;
    const glm::vec2 h = q.size * 0.5f;
    if (q.centre.x - h.x > static_cast<float>(clip.x) ||
        q.centre.x + h.x < static_cast<float>(clip.x + clip.w) ||
        q.centre.y - h.y > static_cast<float>(clip.y) ||
        q.centre.y + h.y < static_cast<float>(clip.y + clip.h))
        return false;
    return sprite.empty() || device.TextureOpaque(device.SpriteTexture(sprite, q.size));
}

void Image::DrawUi(RenderDevice& device, const UiDrawContext& ctx, const UiNode& node,
                   const glm::vec4& tint) {
    const glm::vec4 c = color * tint * look.value.rgba;
    if (c.a <= 0) return;
    const UiRect box = Box(node);
    DrawQuad q = ctx.Quad(node.xf, box);
    if (q.size.x < 0.5f || q.size.y < 0.5f) return;
    TextureId tex = 0;
    if (!sprite.empty()) {
        // Rasterised for the whole rect, so a changing fill does not re-rasterise.
        tex = device.SpriteTexture(sprite, q.size);
        if (!tex) return;
    }
    q.color = c;
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill < 1) {
        if (fill <= 0) return;
        UiRect part = box;
        part.max.x = box.min.x + box.size().x * fill;
        // Mapped through Quad again so the centre shifts along the node's own axis even when
        // rotated. At fill 0.25 a 200-wide box becomes 50 wide and shows the first quarter of the
        // texture.
        const DrawQuad p = ctx.Quad(node.xf, part);
        q.centre = p.centre;
        q.size = p.size;
        q.uv = {0, 0, fill, 1};
    }
    device.Draw(tex, q);
}

}  // namespace pg
