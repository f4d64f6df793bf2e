#include "player/FingerDrag.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace pg {

void FollowFinger(Transform& moved) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    auto place = [&](glm::vec2 screen) {
        const glm::vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        moved.SetPosition(world.x, world.y, -2);
    };
    if (Input::touchCount() > 0) place(Input::GetTouch(0).position);
    const glm::vec3 pointer = Input::mousePosition();
    place({pointer.x, pointer.y});
}

}  // namespace pg
