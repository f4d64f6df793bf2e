#pragma once
// What the level's code keeps across scene loads, and the services it
// finds, stored by the running
// engine: a new game starts with all of it at 0, and two engines never share
// it. Game code reaches it through the names it has always used
// (GameManagerBehavior::CoinsEarn(), LevelManager::CheckBuyHeath(),
// DeathCause::lastCause(), TrackingSceneController::THIS(),
// HealthBar::instance()).
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace pg {

class TrackingSceneController;
class HealthBar;
class Feedback;

struct PlayState : EngineService {
    Ref<TrackingSceneController> tracking;  // the screen or mode, across loads
    Ref<Feedback> feedback;                 // the score popups and bursts in play
    Ref<HealthBar> healthBar;               // the boss bar in play
    int coinsEarn = 0;                      // coins collected in the current level
    int checkBuyHeath = 0;                  // 1: the next continue is free
    int lastCause = 0;  // the ShipHit::Cause of the last hit that destroyed the ship
};

}  // namespace pg
