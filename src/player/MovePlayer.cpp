/*
 * Moves its own object with the finger until gameOver is set; without a level state, dragging
 * stays on.
 */
#include "player/MovePlayer.h"

#include "levelplay/GameManagerBehavior.h"
#include "platform/core/GameObject.h"
#include "player/FingerDrag.h"

namespace pg {

void MovePlayer::Start() {
    gameManager = GameManagerBehavior::InScene();
}

void MovePlayer::OnMouseDrag() {
    if (gameManager && gameManager->gameOver) return;
    FollowFinger(transform());
}

}  // namespace pg
