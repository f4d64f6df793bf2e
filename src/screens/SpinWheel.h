#pragma once
// The game's prize wheel: the engine's wheel widget plus what a spin costs.
// A paid spin takes 100 gold, but only once the wheel has really begun to
// turn; a free spin asks for a rewarded advert and turns when it was shown
// (the FreeSpin slot of RewardRequests). The paid button is switched off
// for the spin and back on when the wheel stops, wherever that happens (at
// its slice, or at once when the panel is closed or its scene left: the
// widget pays then too).
//
// The slice is chosen as the spin starts, so the result it will pay is
// saved then (SaveKeys::SpinUnderWay), in the same save as a paid spin's
// charge; the result clears it with its gold. A game that ended mid-spin
// leaves the record, and the next start pays it: the first wheel to come
// into play, or the home screen, whichever is first.
//
// Sound: each operation selects a clip on the effects player's source and
// the wheel plays it at once (a refusal, the click, the spinning sound while
// it turns); the result calls only select the win or lose clip, and the
// wheel plays that when they are done.
#include <cstdint>

#include "gamebase/FXSound.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PrizeWheel.h"

namespace pg {

class SpinWheel : public PrizeWheel {
  public:
    // 1 from a free spin's advert request until its reward spins a wheel.
    // Survives scene loads.
    static int32_t& checkFreeSpinInt();
    // The record of a spin cut short has been looked at in this game.
    static bool& cutShortSettled();
    static constexpr int kSpinPrice = 100;

    Ref<Button> SpinNormalBtn;  // the paid spin's button

    void Fields(FieldVisitor& v) override {
        PrizeWheel::Fields(v);
        v("SpinNormalBtn", SpinNormalBtn);
    }
    void Methods(MethodTable& m) override {
        PrizeWheel::Methods(m);
        m.Add("StartSpinning", &SpinWheel::StartSpinning);
        m.Add("StartSpinningFreeAds", &SpinWheel::StartSpinningFreeAds);
        m.Add("SpinningCallBackAfterWatchVideoAds", &SpinWheel::SpinningCallBackAfterWatchVideoAds);
    }
    void Awake() override;

    // The paid spin.
    void StartSpinning();
    // Asks for the advert of a free spin.
    void StartSpinningFreeAds();
    // The free spin, once its advert was shown (the mediator's dispatch).
    void SpinningCallBackAfterWatchVideoAds();

    // Takes the FreeSpin slot of the reward table for this type.
    static void TakeRewardSlot();

    // Pays a spin the last game ended in the middle of, once a game, before
    // any spin of its own.
    static void PayCutShortSpin();

    // The effects player's source gets the clip named by that field of the
    // player as its current clip, without playing it; nothing while there is
    // no effects player.
    static void SelectClip(std::string FXSound::*clip);

  private:
    void PlaySelected() const;
    // Writes the chosen slice's result as the spin under way (no save).
    void RecordUnderWay() const;
    void Refused();
    void Stopped();
};

}  // namespace pg
