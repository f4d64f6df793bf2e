/*
 * Both handlers play the click first, then set the panel's active state if one is assigned.
 */
#include "screens/PanelSwitch.h"

#include "gamebase/FXSound.h"

namespace pg {

void PanelSwitch::Open() {
    FXSound::PlayClick();
    if (panel) panel->SetActive(true);
}

void PanelSwitch::Close() {
    FXSound::PlayClick();
    if (panel) panel->SetActive(false);
}

}  // namespace pg
