#include "levelplay/ShipHit.h"

#include "gamebase/FXSound.h"
#include "gamebase/Flags.h"
#include "gamebase/Music.h"
#include "gamebase/SceneNames.h"
#include "levelplay/DeathCause.h"
#include "levelplay/Feedback.h"
#include "levelplay/GameManagerBehavior.h"
#include "platform/core/Pool.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/services/Handheld.h"

namespace pg::ShipHit {

Cause LastCause() {
    return static_cast<Cause>(DeathCause::lastCause());
}

GameObject* LiveShip(Collider2D* other, const GameManagerBehavior* gameManager) {
    GameObject* ship = other ? other->gameObject() : nullptr;
    if (!ship || !ship->CompareTag(Tags::Player)) return nullptr;
    if (gameManager && gameManager->gameOver) return nullptr;
    return ship;
}

bool Apply(GameObject* ship, GameManagerBehavior* gameManager, GameObject* deathEffect,
           Sounds sounds, Cause cause) {
    // A ram after the level was lost is no cause of the loss.
    const bool wasOver = gameManager && gameManager->gameOver;
    // Shielded or not, the player feels the hit.
    if (VibrateFlag::CheckVibrate() == 1) Handheld::Vibrate();
    const glm::vec3 at = ship->transform.position();
    if (HazardTarget* target = ship->GetComponent<HazardTarget>()) {
        if (target->HitByHazard()) {
            Feedback::ShieldBurst(at);
            return true;
        }
    } else {
        // Something tagged as the ship without the ship's state: no shield.
        if (Transform* root = ship->transform.parent()) root->gameObject()->SetActive(false);
        if (gameManager) gameManager->Defeat();
    }
    if (!wasOver) DeathCause::lastCause() = static_cast<int>(cause);
    Spawn(deathEffect, at);
    FXSound* fx = FXSound::THIS().Get();
    if (sounds == Sounds::StopFirst) {
        if (Music::THIS() && Music::THIS()->musicAudioSource)
            Music::THIS()->musicAudioSource->Stop();
        if (fx && fx->fxSound) fx->fxSound->Stop();
    }
    // The clip is a matter of taste, not of play: it comes from the cosmetic
    // stream so a death never shifts the level's own draws.
    const int k = Random::Cosmetic().Range(0, 2);
    if (fx && fx->fxSound && k < static_cast<int>(fx->PlayerDie.size()))
        fx->fxSound->PlayOneShot(fx->PlayerDie[static_cast<size_t>(k)]);
    return false;
}

}  // namespace pg::ShipHit
