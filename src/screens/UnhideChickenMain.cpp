#include "screens/UnhideChickenMain.h"

#include <string>

#include "economy/RewardUIController.h"
#include "gamebase/FXSound.h"
#include "gamebase/Music.h"
#include "gamebase/SaveKeys.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/ui/Graphic.h"
#include "screens/PanelAds.h"
#include "screens/SpinWheel.h"

namespace pg {

namespace {
constexpr int kHomeTrack = 0;

void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void UnhideChickenMain::Start() {
    checklevelUnlock = Saved::GetInt(SaveKeys::TotalLevelDone);
    const bool locked = checklevelUnlock < kEndlessUnlock;
    if (EndlessBtn) EndlessBtn->interactable = !locked;
    Show(UnlockGameObj.Get(), locked);
    Time::SetTimeScale(1);
    SpinWheel::PayCutShortSpin();
    if (!chicken.empty()) StartCoroutine(UnhideChicken(0));
    if (Music::THIS()) Music::THIS()->PlayTrack(kHomeTrack);
    CheckVibrate() = 1;
}

void UnhideChickenMain::Update() {
    // Read every frame, so a change saved by anything (the wheel, a
    // reward) shows in that frame; the text is only rebuilt on a change. A
    // reward pop-up that has yet to show its amount holds it.
    const int gold = Saved::GetInt(SaveKeys::GOLD);
    const bool held = RewardUIController::veiling() > 0 && shownGold.value.has_value();
    if (GoldText && shownGold.value != gold && !held) {
        GoldText->text = "GOLD: " + std::to_string(gold);
        shownGold.value = gold;
    }
    ShowVibrateLook();
}

void UnhideChickenMain::ShowVibrateLook() {
    Show(VibrateOnObj.Get(), CheckVibrate() == 1);
    Show(VibrateOffObj.Get(), CheckVibrate() != 1);
}

Routine UnhideChickenMain::UnhideChicken(size_t i) {
    if (FXSound* fx = FXSound::THIS().Get()) FXSound::PlayOnce(fx->ChickenFly);
    co_await WaitForSeconds{kParadeStep};
    if (i + 1 < chicken.size()) StartCoroutine(UnhideChicken(i + 1));
    Show(chicken[i].Get(), true);
}

void UnhideChickenMain::OpenSpinWheel() {
    FXSound::PlayClick();
    Show(SpinWheelObj.Get(), true);
}

void UnhideChickenMain::CloseSpinWheel() {
    FXSound::PlayClick();
    Show(SpinWheelObj.Get(), false);
}

void UnhideChickenMain::ShowLB() {
    FXSound::PlayClick();
    // Empty unless the advert data names a page; a bad address is refused
    // (and logged) by OpenURL.
    const std::string url = PanelAds::moreAppsURL();
    if (!url.empty()) Application::OpenURL(url);
}

void UnhideChickenMain::QuitGame() {
    Application::Quit();
}

void UnhideChickenMain::VibrateOn() {
    FXSound::PlayClick();
    CheckVibrate() = 1;
    ShowVibrateLook();
}

void UnhideChickenMain::VibrateOff() {
    FXSound::PlayClick();
    CheckVibrate() = 0;
    ShowVibrateLook();
}

}  // namespace pg
