/*
 * Turns the recorded cause of the ship's loss into a line of text. Each frame Update() reads the
 * level state, picks the words for the cause and touches the label only where it differs. The
 * choice is made afresh every time, so the label hides by itself once the loss no longer holds.
 */
#include "levelplay/DeathCause.h"

#include "levelplay/GameManagerBehavior.h"
#include "levelplay/PlayState.h"
#include "levelplay/ShipHit.h"
#include "platform/ui/Text.h"

namespace pg {

int& DeathCause::lastCause() {
    return Engine::Current().Get<PlayState>().lastCause;
}

void DeathCause::Start() {
    gameManager.value = GameManagerBehavior::InScene();
}

void DeathCause::Update() {
    Text* shown = label.Get();
    if (!shown) return;
    const GameManagerBehavior* level = gameManager.value.Get();
    // checkDefeat is 1 from the loss until the frame after a continue.
    const bool lost = level && level->gameOver && level->checkDefeat == 1;
    // Stays null while play is not lost or the cause is None, which hides the label below.
    const std::string* words = nullptr;
    if (lost) {
        switch (ShipHit::LastCause()) {
            case ShipHit::Cause::Egg:
                words = &egg;
                break;
            case ShipHit::Cause::Shot:
                words = &shot;
                break;
            case ShipHit::Cause::Seeker:
                words = &seeker;
                break;
            case ShipHit::Cause::Mine:
                words = &mine;
                break;
            case ShipHit::Cause::Chicken:
                words = &chicken;
                break;
            case ShipHit::Cause::Stone:
                words = &stone;
                break;
            case ShipHit::Cause::Boss:
                words = &boss;
                break;
            case ShipHit::Cause::None:
                break;
        }
    }
    // A cause with empty words hides the label too, instead of showing a blank line.
    const bool show = words && !words->empty();
    if (show && shown->text != *words) shown->text = *words;
    if (shown->gameObject()->activeSelf() != show) shown->gameObject()->SetActive(show);
}

}  // namespace pg
