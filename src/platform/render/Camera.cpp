/*
 * Keeps the enabled cameras and the screen state in one engine service, and converts points
 * between screen and world around a camera's x and y. Cameras join the list when enabled and leave
 * when disabled, so the front one has been enabled longest and is the main camera.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pg {
namespace {

struct Cameras : EngineService {
    std::vector<Camera*> enabled;
    ScreenState screen;
};

}  // namespace

ScreenState& CurrentScreen() {
    return Engine::Current().Get<Cameras>().screen;
}

void Camera::OnEnable() {
    Engine::Current().Get<Cameras>().enabled.push_back(this);
}

void Camera::OnDisable() {
    auto& list = Engine::Current().Get<Cameras>().enabled;
    // std::remove keeps the order of the rest, so when the main camera leaves, the next longest
    // enabled takes over.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
    auto* cams = Engine::Current().TryGet<Cameras>();
    return cams && !cams->enabled.empty() ? cams->enabled.front() : nullptr;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    const glm::vec3 c = transform().position();
    const glm::vec2 w = CurrentScreen().ScreenToWorld({s.x, s.y}, {c.x, c.y});
    return {w.x, w.y, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 c = transform().position();
    const glm::vec2 s = CurrentScreen().WorldToScreen({world.x, world.y}, {c.x, c.y});
    return {s.x, s.y, world.z};
}

float Camera::HalfHeight() const {
    return CurrentScreen().WorldHalfHeight();
}

}  // namespace pg
