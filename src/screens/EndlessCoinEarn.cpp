/*
 * Whenever it is enabled, writes the coins divided by ten, fraction dropped: 57 give 5.
 */
#include "screens/EndlessCoinEarn.h"

#include "gamebase/HudText.h"
#include "levelplay/GameManagerBehavior.h"

namespace pg {

void EndlessCoinEarn::OnEnable() {
    coinint = GameManagerBehavior::CoinsEarn() / 10;
    Hud::SetNumber(CoinsEarnText.Get(), coinint);
}

}  // namespace pg
