/*
 * Refreshes the label at each enabling; whole-number division turns 57 coins into 5.
 */
#include "screens/EndlessCoinEarn.h"

#include "levelplay/GameManagerBehavior.h"
#include "levelplay/HudText.h"

namespace pg {

void EndlessCoinEarn::OnEnable() {
    coinint = GameManagerBehavior::CoinsEarn / 10;
    Hud::SetNumber(CoinsEarnText.Get(), coinint);
}

}  // namespace pg
