/*
 * Copies the saved gold to a label when enabled and on each frame.
 */
#include "economy/GoldLabel.h"

#include "economy/RewardUIController.h"
#include "gamebase/SaveKeys.h"
#include "platform/core/GameObject.h"

namespace pg {

void GoldLabel::Refresh() {
    Text* text = label ? label.Get() : GetComponent<Text>();
    if (!text) return;
    const int gold = Saved::Gold();
    Shown& s = shown.value;
    // The first pass writes even under a veil, so the label starts with a number; later ones wait
    // until no veil is left.
    if (s.valid && (s.gold == gold || RewardUIController::veiling() > 0)) return;
    s.valid = true;
    s.gold = gold;
    text->text = prefix + std::to_string(gold);
}

}  // namespace pg
