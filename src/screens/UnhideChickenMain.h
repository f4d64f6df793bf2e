#pragma once
// The home screen's state: the endless-mode lock, the chickens popping in
// one after another, the gold label, the prize-wheel panel and the
// vibration switch. Its static flag is read by the hazards, which shake the
// device when the ship is hit.
#include <cstdint>
#include <optional>
#include <vector>

#include "gamebase/Flags.h"
#include "platform/core/Behaviour.h"
#include "platform/core/CopyRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pg {

// CheckVibrate() comes from VibrateFlag.
class UnhideChickenMain : public Behaviour, public VibrateFlag {
  public:
    // Won levels that open endless mode ("TotalLevelDone" 4: level 4 won).
    static constexpr int kEndlessUnlock = 4;
    // Game seconds between one chicken and the next.
    static constexpr float kParadeStep = 0.05f;

    std::vector<Ref<GameObject>> chicken;  // switched on one by one
    Ref<Button> EndlessBtn;
    int32_t checklevelUnlock = 0;   // "TotalLevelDone" as the screen started
    Ref<GameObject> UnlockGameObj;  // the lock over the endless button
    Ref<GameObject> SpinWheelObj;   // the prize-wheel panel
    Ref<Text> GoldText;
    Ref<GameObject> VibrateOnObj;
    Ref<GameObject> VibrateOffObj;

    void Fields(FieldVisitor& v) override {
        v("chicken", chicken);
        v("EndlessBtn", EndlessBtn);
        v("checklevelUnlock", checklevelUnlock);
        v("UnlockGameObj", UnlockGameObj);
        v("SpinWheelObj", SpinWheelObj);
        v("GoldText", GoldText);
        v("VibrateOnObj", VibrateOnObj);
        v("VibrateOffObj", VibrateOffObj);
    }
    void Methods(MethodTable& m) override {
        m.Add("OpenSpinWheel", &UnhideChickenMain::OpenSpinWheel);
        m.Add("CloseSpinWheel", &UnhideChickenMain::CloseSpinWheel);
        m.Add("ShowLB", &UnhideChickenMain::ShowLB);
        m.Add("QuitGame", &UnhideChickenMain::QuitGame);
        m.Add("VibrateOn", &UnhideChickenMain::VibrateOn);
        m.Add("VibrateOff", &UnhideChickenMain::VibrateOff);
    }
    void Start() override;
    void Update() override;

    void OpenSpinWheel();
    void CloseSpinWheel();
    // The page of the maker's other games, in the browser.
    void ShowLB();
    void QuitGame();
    void VibrateOn();
    void VibrateOff();

  private:
    ResetOnCopy<std::optional<int>> shownGold;  // the balance the label shows
    Routine UnhideChicken(size_t i);
    void ShowVibrateLook();
};

}  // namespace pg
