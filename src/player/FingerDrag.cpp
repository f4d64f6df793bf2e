#include "player/FingerDrag.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace pg {

void FollowFinger(Transform& moved) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    // A desktop pointer can be dragged into the bars beside the view or off
    // the window; the ship stops at the edge of what the camera shows. A
    // finger on a phone never leaves the view, so there nothing changes.
    const glm::vec3 centre = camera->transform().position();
    const float halfWidth = ScreenState::kWorldHalfWidth;
    const float halfHeight = camera->HalfHeight();
    auto place = [&](glm::vec2 screen) {
        const glm::vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        moved.SetPosition(std::clamp(world.x, centre.x - halfWidth, centre.x + halfWidth),
                          std::clamp(world.y, centre.y - halfHeight, centre.y + halfHeight), -2);
    };
    if (Input::touchCount() > 0) place(Input::GetTouch(0).position);
    const glm::vec3 pointer = Input::mousePosition();
    place({pointer.x, pointer.y});
}

}  // namespace pg
