#pragma once
// The drawable UI elements (Image, Text): a colour, whether the pointer hits
// them, and how they draw into their node's rect.
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Screen.h"
#include "platform/render/Drawables.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/RectTransform.h"

namespace pg {

// Canvas units to output pixels (top-left origin) for one frame.
struct UiDrawContext {
    Viewport viewport;
    float scale = 1;  // output pixels per canvas unit
    float outputHeight = 1280;

    glm::vec2 ToPixels(glm::vec2 c) const {
        return {viewport.x + c.x * scale, outputHeight - (viewport.y + c.y * scale)};
    }
    // The quad covering `box` (in the node's own space) on the screen.
    DrawQuad Quad(const UiXform& xf, const UiRect& box) const;
};

class Graphic : public Behaviour {
  public:
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Multiplies the drawn colour; see LookTint.
    Unshared<LookTint> look;

    // Draws into the node's rect; tint multiplies the colour (button states,
    // canvas group alpha).
    virtual void DrawUi(RenderDevice& device, const UiDrawContext& ctx, const UiNode& node,
                        const glm::vec4& tint) = 0;
    // True when drawing it would hide every pixel of `clip` (an opaque
    // full-screen panel), so nothing drawn before it needs drawing.
    virtual bool Covers(RenderDevice& device, const UiDrawContext& ctx, const UiNode& node,
                        const glm::vec4& tint, const ClipRect& clip) {
        (void)device, (void)ctx, (void)node, (void)tint, (void)clip;
        return false;
    }
};

}  // namespace pg
