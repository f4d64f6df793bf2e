/*
 * Writes the tint to the parent's image on enabling and plain white, which multiplies to no
 * change, on disabling; without a parent or an Image on it, both do nothing.
 */
#include "levelplay/SolidDim.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace pg {

namespace {

Image* ParentImage(const GameObject& self) {
    const GameObject* parent = self.Parent();
    return parent ? parent->GetComponent<Image>() : nullptr;
}

}  // namespace

void SolidDim::OnEnable() {
    if (Image* image = ParentImage(*gameObject())) image->look.value.rgba = tint;
}

void SolidDim::OnDisable() {
    if (Image* image = ParentImage(*gameObject())) image->look.value.rgba = glm::vec4(1);
}

}  // namespace pg
