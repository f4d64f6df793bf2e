/*
 * Keeps one full-screen advert object loading, ready or on screen, and moves on through the SDK's
 * callbacks. Start makes the first object; a failed load schedules another through a coroutine,
 * while a close or a failed show replaces it at once. Callbacks that change state first check that
 * their id is still the current object's. Rewarded shows pass their outcome to RewardRequests, and
 * a successful one also raises the mediator's flag.
 */
#include "economy/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "economy/AdsMediator.h"
#include "economy/Analytics.h"
#include "economy/EconomyServices.h"
#include "economy/RewardRequests.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace pg {
namespace {

void LogEvent(const char* name) {
    if (Analytics* analytics = Analytics::Instance().Get()) analytics->LogAnalytics(name);
}

}  // namespace

Ref<AdsManager>& AdsManager::AdInstance() {
    return Engine::Current().Get<EconomyServices>().adsManager;
}

void AdsManager::Awake() {
    if (AdInstance() && AdInstance().Get() != this) {
        Engine::Current().Destroy(gameObject());
        return;
    }
    AdInstance() = this;
    Engine::Current().DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not clear the survivor's handle.
    if (AdInstance().Get() == this) AdInstance().Reset();
}

void AdsManager::Start() {
    Advertising::GetInstance().ShowSplash();
    LogEvent("AdSplash");
    LoadAd();
}

void AdsManager::Update() {
    if (Input::GetKeyUp(KeyCode::Escape)) {
        Advertising::GetInstance().BackKeyPressed();
        LogEvent("AdBackPress");
    }
}

double AdsManager::RetryWait(int failures) {
    // One failure gives no doubling and 1 s, four give 8 s, seven give 64 cut to 60. The limit of
    // 16 bounds the exponent however long the failures run.
    const int doublings = std::clamp(failures - 1, 0, 16);
    return std::min(kLongestRetrySeconds, kFirstRetrySeconds * std::ldexp(1.0, doublings));
}

void AdsManager::LoadAd() {
    // A retry still waiting would otherwise replace the object made here a moment later.
    StopCoroutine(retry_);
    isRewardAd = false;
    // The object this replaces is dropped, and with it whatever it would
    // still report; the new one is not loaded until it says so.
    ad.value = Advertising::GetInstance().CreateFullScreenAd();
    adLoaded = false;
    FullScreenAd& fresh = *ad.value;
    const AdId id = fresh.Id();
    // Handlers go on before Load, so a report made during that call is caught. Those that change
    // state hold the id by value, so a late report from a replaced object can be told apart.
    fresh.OnLoaded = [this, id] { OnAdLoaded(id); };
    fresh.OnFailedToLoad = [this, id](const std::string& message) {
        OnAdFailedToLoad(id, message);
    };
    fresh.OnShown = [this, id] { OnAdShown(id); };
    fresh.OnFailedToShow = [this, id](const std::string& message) {
        OnAdFailedToShow(id, message);
    };
    fresh.OnClosed = [this, id] { OnAdClosed(id); };
    fresh.OnClicked = [] { LogEvent("AdClicked"); };
    fresh.OnVideoCompleted = [] { LogEvent("RewardedVideoCompleted"); };
    fresh.Load(adType);
}

void AdsManager::showAd(bool rewardAd) {
    LogEvent("AdShowCalled");
    // adLoaded stays true while the advert is up, so this flag is what stops a second Show.
    // Returning before isRewardAd is set keeps the kind of the advert on screen.
    if (onScreen_) {
        DeviceLog().info("ads: an advert is already on screen; this request is refused");
        if (rewardAd) RewardRequests::RequestCameToNothing();
        return;
    }
    if (!adLoaded || !ad.value) {
        if (rewardAd) RewardRequests::RequestCameToNothing();
        return;
    }
    isRewardAd = rewardAd;
    // Set before Show, so a failure reported inside the call can still clear it.
    onScreen_ = true;
    if (rewardAd) RewardRequests::ShowAsked();
    ad.value->Show();
}

void AdsManager::showBanner() {
    Advertising::GetInstance().ShowDefaultBanner(bannerPos, kBannerTag);
    LogEvent("AdBanner");
}

void AdsManager::OnAdLoaded(AdId id) {
    if (!IsCurrent(id)) return;
    adLoaded = true;
    failedLoads_ = 0;
}

void AdsManager::OnAdFailedToLoad(AdId id, const std::string& message) {
    if (!IsCurrent(id)) return;
    adLoaded = false;
    // The count rises first, so the first failure waits 1 s; a successful load resets it.
    const double wait = RetryWait(++failedLoads_);
    DeviceLog().info("ads: no advert loaded ({}); trying again in {} s", EscapeForLog(message),
                     wait);
    StopCoroutine(retry_);
    retry_ = StartCoroutine(RetryLoad(wait));
}

Routine AdsManager::RetryLoad(double wait) {
    co_await WaitForSecondsRealtime{static_cast<float>(wait)};
    LoadAd();
}

void AdsManager::OnAdShown(AdId id) {
    if (!IsCurrent(id)) return;
    LogEvent("AdShowed");
    if (isRewardAd) {
        RewardRequests::Shown();
        // Only raises a flag, so screens are paid from the mediator's Update and not inside this
        // callback.
        AdsMediator::rewardCallBack();
    }
}

void AdsManager::OnAdFailedToShow(AdId id, const std::string& message) {
    if (!IsCurrent(id)) return;
    DeviceLog().info("ads: the advert was not shown ({})", EscapeForLog(message));
    onScreen_ = false;
    if (isRewardAd) RewardRequests::NotShown();
    // The object is spent either way; the next request gets a fresh one.
    LoadAd();
}

void AdsManager::OnAdClosed(AdId id) {
    if (!IsCurrent(id)) return;
    LogEvent("AdClosed");
    onScreen_ = false;
    // Closed without being shown: what rode it is not paid.
    if (isRewardAd) RewardRequests::NotShown();
    // Comes last because it clears isRewardAd, which the check above reads.
    LoadAd();
}

}  // namespace pg
