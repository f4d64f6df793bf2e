/*
 * Each method plays the click sound first, then switches both objects; without a shop BP_ShowShop
 * stops before it hides anything.
 */
#include "screens/BeforePlayControl.h"

#include "gamebase/FXSound.h"

namespace pg {

void BeforePlayControl::BP_ShowShop() {
    FXSound::PlayClick();
    if (!ShopObj) return;
    if (BeforePlayObj) BeforePlayObj->SetActive(false);
    ShopObj->SetActive(true);
}

void BeforePlayControl::BP_ShowBeforePanel() {
    FXSound::PlayClick();
    if (BeforePlayObj) BeforePlayObj->SetActive(true);
    if (ShopObj) ShopObj->SetActive(false);
}

}  // namespace pg
