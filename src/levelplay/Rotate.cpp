/*
 * Scales the turn by frame time: 0.02 s gives 2 degrees.
 */
#include "levelplay/Rotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace pg {

void Rotate::Update() {
    transform().Rotate(kDegreesPerSecond * Time::deltaTime());
}

}  // namespace pg
