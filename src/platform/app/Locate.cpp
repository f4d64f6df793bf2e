/*
 * Walks the engine's objects in list order and turns the first live, active match into output
 * pixels, by the canvas for UI objects and the camera for others.
 */
#include "platform/app/Locate.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace pg {

std::optional<glm::vec2> LocateOnScreen(Engine& engine, std::string_view name) {
    for (const auto& o : engine.Objects()) {
        if (o->IsTemplate() || o->IsDestroyed() || !o->activeInHierarchy() || o->name != name)
            continue;
        if (o->GetComponent<RectTransform>()) {
            const ScreenState& screen = CurrentScreen();
            const Viewport vp = screen.GameViewport();
            const UiNode node = ResolveNode(*o);
            // The rect's centre is in canvas units, so it is scaled first; the viewport's corner
            // is already in pixels.
            return glm::vec2(vp.x, vp.y) + node.xf.Apply(node.rect.centre()) * screen.CanvasScale();
        }
        const Camera* camera = Camera::main();
        if (!camera) return std::nullopt;
        const glm::vec3 p = camera->WorldToScreenPoint(o->transform.position());
        return glm::vec2(p.x, p.y);
    }
    return std::nullopt;
}

}  // namespace pg
