/*
 * Lowers the alpha of the parent image's look tint while enabled and sets it to 1 when disabled.
 */
#include "levelplay/SeeThrough.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace pg {
namespace {

// Null without a parent or its Image; both callers then do nothing.
Image* ParentImage(const GameObject& self) {
    const GameObject* parent = self.Parent();
    return parent ? parent->GetComponent<Image>() : nullptr;
}

}  // namespace

void SeeThrough::OnEnable() {
    if (Image* image = ParentImage(*gameObject())) image->look.value.rgba.a = alpha;
}

void SeeThrough::OnDisable() {
    if (Image* image = ParentImage(*gameObject())) image->look.value.rgba.a = 1;
}

}  // namespace pg
