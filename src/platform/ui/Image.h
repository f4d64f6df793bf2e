#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace pg {

// A sprite stretched over its rect, or a plain rect in its colour when the
// sprite is empty. fillAmount below 1 shows only the left part (bars).
class Image : public Graphic {
  public:
    std::string sprite;
    bool preserveAspect = false;
    float fillAmount = 1;

    void Fields(FieldVisitor& v) override {
        v("sprite", sprite);
        v("color", color);
        v("preserveAspect", preserveAspect);
        v("raycastTarget", raycastTarget);
        v("fillAmount", fillAmount);
    }
    void DrawUi(RenderDevice& device, const UiDrawContext& ctx, const UiNode& node,
                const glm::vec4& tint) override;
    bool Covers(RenderDevice& device, const UiDrawContext& ctx, const UiNode& node,
                const glm::vec4& tint, const ClipRect& clip) override;

  private:
    UiRect Box(const UiNode& node) const;  // the rect drawn, after preserveAspect
};

}  // namespace pg
