#include "screens/SpinWheel.h"

#include "economy/AdsMediator.h"
#include "economy/RewardRequests.h"
#include "gamebase/SaveKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "screens/ScreenCarry.h"
#include "screens/SpinWheelController.h"

namespace pg {

bool& SpinWheel::cutShortSettled() {
    return Engine::Current().Get<ScreenCarry>().cutShortSettled;
}

int32_t& SpinWheel::checkFreeSpinInt() {
    return Engine::Current().Get<ScreenCarry>().checkFreeSpinInt;
}

namespace {

AudioSource* Effects() {
    FXSound* fx = FXSound::THIS().Get();
    return fx ? fx->fxSound.Get() : nullptr;
}

}  // namespace

void SpinWheel::TakeRewardSlot() {
    RewardRequests::Register(
        RewardSlot::FreeSpin,
        RewardRequests::For<SpinWheel>("SpinWheel::checkFreeSpinInt", &checkFreeSpinInt,
                                       &SpinWheel::SpinningCallBackAfterWatchVideoAds));
}

void SpinWheel::SelectClip(std::string FXSound::*clip) {
    FXSound* fx = FXSound::THIS().Get();
    if (AudioSource* source = Effects()) source->SetClip(fx->*clip);
}

void SpinWheel::PlaySelected() const {
    if (AudioSource* source = Effects(); source && !source->clip.empty()) source->Play();
}

void SpinWheel::PayCutShortSpin() {
    if (cutShortSettled()) return;
    cutShortSettled() = true;
    if (!Saved::HasKey(SaveKeys::SpinUnderWay)) return;
    const int result = Saved::GetInt(SaveKeys::SpinUnderWay);
    DeviceLog().info("prize wheel: the last game ended mid-spin; its result {} is paid now",
                     result);
    SpinWheelController::PayOwed(result);
}

void SpinWheel::RecordUnderWay() const {
    const int slice = ChosenSlice();
    if (slice < 0 || slice >= static_cast<int>(slices.size())) return;
    if (const int result = SpinWheelController::ResultOf(slices[static_cast<size_t>(slice)]))
        Saved::SetInt(SaveKeys::SpinUnderWay, result);
}

void SpinWheel::Awake() {
    PrizeWheel::Awake();
    PayCutShortSpin();
    // After the slice's result calls, which select the win or lose clip.
    AddResultListener([this](int) { Stopped(); });
}

void SpinWheel::Stopped() {
    if (SpinNormalBtn) SpinNormalBtn->interactable = true;
    AudioSource* source = Effects();
    if (!source) return;
    // A slice whose calls selected nothing leaves the spinning sound: it ends.
    if (source->clip == FXSound::THIS()->SpinningSound) {
        source->StopClip();
    } else {
        PlaySelected();
    }
}

void SpinWheel::Refused() {
    // While it turns the spinning sound stays selected and sounding; the
    // refusal is heard over it.
    if (IsSpinning()) {
        if (FXSound* fx = FXSound::THIS().Get()) FXSound::PlayOnce(fx->DisActiveBtn);
        return;
    }
    SelectClip(&FXSound::DisActiveBtn);
    PlaySelected();
}

void SpinWheel::StartSpinning() {
    if (Saved::Gold() < kSpinPrice) {
        Refused();
        return;
    }
    // Charged only for a spin that starts: a wheel already turning or out of
    // play refuses, and then nothing is taken and the button stays as it is.
    forcedResult = -1;
    if (!Spin()) return;
    if (SpinNormalBtn) SpinNormalBtn->interactable = false;
    // The charge and the result it buys in one save.
    Saved::AddGold(-kSpinPrice, /*save=*/false);
    RecordUnderWay();
    Saved::Save();
    SelectClip(&FXSound::SpinningSound);
    PlaySelected();
}

void SpinWheel::StartSpinningFreeAds() {
    // An advert watched while the wheel turns would pay a spin it cannot
    // start; it is asked for once the wheel is still.
    if (IsSpinning() || !isActiveAndEnabled()) {
        Refused();
        return;
    }
    checkFreeSpinInt() = 1;
    SelectClip(&FXSound::ButtonClick);
    PlaySelected();
    if (AdsMediator* mediator = AdsMediator::Instance().Get()) {
        mediator->ShowAd();
    } else {
        RewardRequests::RequestCameToNothing();
    }
}

void SpinWheel::SpinningCallBackAfterWatchVideoAds() {
    // The advert was watched: this spin is owed. One still turning ends on
    // its slice first (and pays it) rather than swallowing the free one.
    FinishSpin();
    SelectClip(&FXSound::SpinningSound);
    forcedResult = -1;
    if (Spin()) {
        RecordUnderWay();
        Saved::Save();
        PlaySelected();
    } else {
        DeviceLog().warn("prize wheel: the free spin could not start");
    }
    checkFreeSpinInt() = 0;
}

}  // namespace pg
