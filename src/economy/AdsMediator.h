#pragma once
// The facade every screen calls for adverts. It hands requests on to the
// advert manager and, once an advert asked for as a reward has been shown,
// pays the screens that asked (RewardRequests) on the next frame, inside the
// frame loop. One instance survives scene loads; a later copy removes its
// own object.
#include "platform/core/Behaviour.h"

namespace pg {

class AdsMediator : public Behaviour {
  public:
    static Ref<AdsMediator>& Instance();
    // A rewarded advert was shown and its reward not yet handed out.
    static bool& rewardUser();

    void Methods(MethodTable& m) override {
        m.Add("ShowAd", &AdsMediator::ShowAd);
        m.Add("showRewardVideo", &AdsMediator::showRewardVideo);
        m.Add("showMyBanner", &AdsMediator::showMyBanner);
        m.Add("showBanner", &AdsMediator::showBanner);
        m.Add("removeBanner", &AdsMediator::removeBanner);
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Every advert asked for here is a rewarded one.
    void ShowAd();
    void showRewardVideo() { ShowAd(); }
    // True, even before there is an advert manager.
    bool isRewardVideoReady() const { return true; }
    void showMyBanner();
    // Neither does anything: the banner, once up, stays.
    void showBanner() {}
    void removeBanner() {}
    static void rewardCallBack() { rewardUser() = true; }
    // The reward dispatch.
    void rewardUserCall();
};

}  // namespace pg
