#include "levelplay/MapMove.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace pg {

namespace {
// A step straight towards `to` of at most maxStep, landing on `to` exactly
// when it is that close, so the arrival test can compare exactly.
glm::vec3 StepTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float dist = glm::length(d);
    if (dist <= maxStep || dist == 0) return to;
    return from + d / dist * maxStep;
}
}  // namespace

void MapMove::Update() {
    Transform& t = transform();
    const glm::vec3 p = StepTowards(t.position(), endPosition, speed * Time::deltaTime());
    // The jump back happens in the frame of arrival, so the tile is never
    // drawn resting on its end point.
    t.SetPosition(p == endPosition ? startPotion : p);
}

}  // namespace pg
