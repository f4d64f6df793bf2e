#pragma once
// The drag both the ship and MovePlayer use.
namespace pg {

class Transform;

// Puts `moved` exactly under the finger, at the ship's depth (z -2): no
// offset or smoothing, only held inside the camera's view. The first touch is placed, then the
// pointer, as a phone reports both for one finger. Nothing moves without a camera.
void FollowFinger(Transform& moved);

}  // namespace pg
