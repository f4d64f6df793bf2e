/*
 * Turns a wheel result into gold and chooses which spin button the panel offers. A slice's call
 * reaches Pay, which selects the clip, has PayOwed settle the store, then shows the notice.
 * ResultOf finds the same number before the wheel stops, so that SpinWheel can record it.
 */
#include "screens/SpinWheelController.h"

#include <array>
#include <string>

#include "economy/AdsMediator.h"
#include "gamebase/SaveKeys.h"
#include "platform/core/Log.h"
#include "screens/SpinWheel.h"

namespace pg {

namespace {

// By result number, from 1: the odd results win, the even ones lose.
constexpr std::array<int, 10> kPrizes{100, 0, 500, 0, 1000, 0, 50000, 0, 2000, 0};

}  // namespace

// Results count from 1, the table from 0: result 3 reads entry 2 and gives 500. A number outside 1
// to 10 gives 0.
int SpinWheelController::Prize(int result) {
    if (result < 1 || result > static_cast<int>(kPrizes.size())) return 0;
    return kPrizes[static_cast<size_t>(result - 1)];
}

void SpinWheelController::Update() {
    const bool paid = Saved::Gold() >= SpinWheel::kSpinPrice;
    if (SpinNormal) SpinNormal->SetActive(paid);
    if (SpinAfterWatchAds) SpinAfterWatchAds->SetActive(!paid);
    if (!paid && SpinAfterWatchAds1) {
        const AdsMediator* mediator = AdsMediator::Instance().Get();
        // The mediator says yes even before it exists.
        SpinAfterWatchAds1->interactable = !mediator || mediator->isRewardVideoReady();
    }
}

int SpinWheelController::ResultOf(const WheelSlice& slice) {
    for (const MethodCall& call : slice.onResult) {
        if (!dynamic_cast<const SpinWheelController*>(call.target.Get())) continue;
        // Whole names are compared, so "SpinResult10" is not taken for result 1.
        for (int n = 1; n <= static_cast<int>(kPrizes.size()); ++n)
            if (call.method == "SpinResult" + std::to_string(n)) return n;
    }
    return 0;
}

void SpinWheelController::Pay(int result) {
    const int prize = Prize(result);
    SpinWheel::SelectClip(prize > 0 ? &FXSound::PlayerGetItem : &FXSound::SpinningLose);
    PayOwed(result);
    if (Notice* n = resultNotice.Get()) n->Show(prize > 0 ? winWords : loseWords, prize);
}

void SpinWheelController::PayOwed(int result) {
    const int prize = Prize(result);
    // Kept for the save below: a losing result adds no gold, but its removed record must still be
    // written.
    const bool owed = Saved::HasKey(SaveKeys::SpinUnderWay);
    if (owed) Saved::DeleteKey(SaveKeys::SpinUnderWay);
    // Saving waits, because gold written before the record is gone could be paid twice if the game
    // ended in between.
    if (prize > 0) Saved::AddGold(prize, /*save=*/false);
    if (owed || prize > 0) Saved::Save();
    DeviceLog().info("{}", result);
}

}  // namespace pg
