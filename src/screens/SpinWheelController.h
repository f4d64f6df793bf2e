#pragma once
// The prize-wheel panel: shows the paid-spin button while the balance holds
// a spin's price and the advert-spin button below it, and pays the ten
// results the wheel's slices call (each selects its win or lose clip; the
// wheel plays it) and says on a notice what the stopped wheel gave. A result
// clears the record of the spin under way (SaveKeys::SpinUnderWay) in the
// same save as its gold.
#include <string>

#include "gamebase/Notice.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PrizeWheel.h"

namespace pg {

class SpinWheelController : public Behaviour {
  public:
    Ref<GameObject> SpinNormal;         // the paid-spin button's object
    Ref<GameObject> SpinAfterWatchAds;  // the advert-spin button's object
    Ref<Button> SpinAfterWatchAds1;     // the advert-spin button
    // Where the result is said, when the panel has one; "{}" is the prize.
    Ref<Notice> resultNotice;
    std::string winWords = "YOU WON {} GOLD!";
    std::string loseWords = "NO PRIZE THIS TIME\nTRY AGAIN!";

    void Fields(FieldVisitor& v) override {
        v("SpinNormal", SpinNormal);
        v("SpinAfterWatchAds", SpinAfterWatchAds);
        v("SpinAfterWatchAds1", SpinAfterWatchAds1);
        v("resultNotice", resultNotice);
        v("winWords", winWords);
        v("loseWords", loseWords);
    }
    void Methods(MethodTable& m) override {
        m.Add("SpinResult1", &SpinWheelController::SpinResult1);
        m.Add("SpinResult2", &SpinWheelController::SpinResult2);
        m.Add("SpinResult3", &SpinWheelController::SpinResult3);
        m.Add("SpinResult4", &SpinWheelController::SpinResult4);
        m.Add("SpinResult5", &SpinWheelController::SpinResult5);
        m.Add("SpinResult6", &SpinWheelController::SpinResult6);
        m.Add("SpinResult7", &SpinWheelController::SpinResult7);
        m.Add("SpinResult8", &SpinWheelController::SpinResult8);
        m.Add("SpinResult9", &SpinWheelController::SpinResult9);
        m.Add("SpinResult10", &SpinWheelController::SpinResult10);
    }
    void Update() override;

    void SpinResult1() { Pay(1); }
    void SpinResult2() { Pay(2); }
    void SpinResult3() { Pay(3); }
    void SpinResult4() { Pay(4); }
    void SpinResult5() { Pay(5); }
    void SpinResult6() { Pay(6); }
    void SpinResult7() { Pay(7); }
    void SpinResult8() { Pay(8); }
    void SpinResult9() { Pay(9); }
    void SpinResult10() { Pay(10); }

    // The gold result n (1 to 10) adds; 0 for a losing one.
    static int Prize(int result);
    // The result (1 to 10) a slice's calls pay on a panel's controller, or 0
    // when none of them is one.
    static int ResultOf(const WheelSlice& slice);
    // Pays a result outside a spin (a spin cut short, at the next start):
    // its gold and the cleared record in one save, and its log line.
    static void PayOwed(int result);

  private:
    void Pay(int result);
};

}  // namespace pg
