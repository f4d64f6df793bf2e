#pragma once
// A label in DejaVu Sans. Its texture is rendered only when what it shows
// changes (text, pixel size, colour, outline, wrap width, alignment); alpha
// is applied when drawing, so fades cost nothing.
#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace pg {

enum class TextAnchor : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 32;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = true;
    bool outline = false;
    glm::vec4 outlineColor{0.1f, 0.06f, 0.19f, 1};
    float outlineWidth = 2;  // canvas units
    bool wrap = true;        // break lines at the rect's width

    Text() { raycastTarget = false; }  // labels do not catch the pointer unless asked
    ~Text() override;
    Text(const Text&) = default;
    Text& operator=(const Text&) = default;

    void Fields(FieldVisitor& v) override {
        v("text", text);
        v("fontSize", fontSize);
        v("color", color);
        v("alignment", alignment);
        v("bold", bold);
        v("outline", outline);
        v("outlineColor", outlineColor);
        v("outlineWidth", outlineWidth);
        v("wrap", wrap);
        v("raycastTarget", raycastTarget);
    }
    void DrawUi(RenderDevice& device, const UiDrawContext& ctx, const UiNode& node,
                const glm::vec4& tint) override;

    struct Cache {
        uint64_t device = 0;
        TextureId texture = 0;
        std::string text;
        TextStyle style;
        bool valid = false;
    };
    Unshared<Cache> cache;
};

}  // namespace pg
