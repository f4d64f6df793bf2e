#pragma once
// Drives the advertising SDK for the whole run: the splash advert at start,
// one full-screen advert object at a time (loaded ahead, shown on request,
// replaced once it closes), the banner, and the device's back key. One
// instance survives scene loads; a later copy removes its own object.
//
// Beyond the SDK's plain use:
// - a failed load is tried again after a wait that doubles each time
//   (1, 2, 4 ... at most 60 real seconds), never at once, so a network that
//   fails at once cannot make it spin;
// - a show is refused while an advert is on screen (two presses, one advert);
// - adLoaded is about the current advert object: a fresh object is not
//   loaded until it says so;
// - the reward flags of a request whose advert is never shown are lowered
//   (RewardRequests).
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/services/Advertising.h"

namespace pg {

class AdsManager : public Behaviour {
  public:
    static constexpr const char* kBannerTag = "TesselBanner";
    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kLongestRetrySeconds = 60;

    // The surviving instance; empty until the first one is made.
    static Ref<AdsManager>& AdInstance();

    BannerPosition bannerPos = BannerPosition::Top;
    AdMode adType = AdMode::Automatic;
    bool adLoaded = false;
    ResetOnCopy<std::shared_ptr<FullScreenAd>> ad;  // the current advert object
    bool isRewardAd = false;

    void Fields(FieldVisitor& v) override {
        v("bannerPos", bannerPos);
        v("adType", adType);
        v("adLoaded", adLoaded);
        v("isRewardAd", isRewardAd);
    }
    void Methods(MethodTable& m) override {
        m.Add("showBanner", &AdsManager::showBanner);
        m.Add("LoadAd", &AdsManager::LoadAd);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void showAd(bool rewardAd);
    void showBanner();
    void LoadAd();

    // The wait before the try after `failures` failed loads in a row.
    static double RetryWait(int failures);

  private:
    void OnAdLoaded(AdId id);
    void OnAdFailedToLoad(AdId id, const std::string& message);
    void OnAdShown(AdId id);
    void OnAdFailedToShow(AdId id, const std::string& message);
    void OnAdClosed(AdId id);
    bool IsCurrent(AdId id) const { return ad.value && ad.value->Id() == id; }
    Routine RetryLoad(double wait);

    bool onScreen_ = false;
    int failedLoads_ = 0;
    RoutineId retry_;
};

}  // namespace pg
