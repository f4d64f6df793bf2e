/*
 * Finds the component whose colour or sprite a track writes, and hands out pointers straight into
 * it, so a write shows on the component at once. TargetColor and TargetSprite take the behaviour
 * that FindColorTarget picked.
 */
#include "platform/anim/ColorTarget.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pg {

Behaviour* FindColorTarget(const GameObject& object) {
    // Component order decides: of an Image and a later Text, the Image wins.
    for (const auto& c : object.Components()) {
        Behaviour* b = c.get();
        if (dynamic_cast<SpriteRenderer*>(b) || dynamic_cast<Image*>(b) || dynamic_cast<Text*>(b))
            return b;
    }
    return nullptr;
}

glm::vec4* TargetColor(Behaviour& target) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(&target)) return &s->color;
    if (auto* g = dynamic_cast<Graphic*>(&target)) return &g->color;
    return nullptr;
}

std::string* TargetSprite(Behaviour& target) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(&target)) return &s->sprite;
    if (auto* i = dynamic_cast<Image*>(&target)) return &i->sprite;
    return nullptr;
}

}  // namespace pg
