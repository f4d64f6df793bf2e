/*
 * Registers a canvas with the engine's UiSystem on enable and removes it on disable.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace pg {

void Canvas::OnEnable() {
    Engine::Current().Get<UiSystem>().Add(this);
}

void Canvas::OnDisable() {
    Engine::Current().Get<UiSystem>().Remove(this);
}

}  // namespace pg
