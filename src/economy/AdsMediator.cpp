/*
 * Passes advert requests to the manager and turns a raised flag into one payout. The manager
 * raises the flag from its shown callback, and Update polls it each frame. The flag and the
 * instance handle are held by the engine, not by the object.
 */
#include "economy/AdsMediator.h"

#include "economy/AdsManager.h"
#include "economy/EconomyServices.h"
#include "economy/RewardRequests.h"
#include "economy/RewardState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pg {

Ref<AdsMediator>& AdsMediator::Instance() {
    return Engine::Current().Get<EconomyServices>().adsMediator;
}
bool& AdsMediator::rewardUser() {
    return Engine::Current().Get<RewardState>().rewardUser;
}

void AdsMediator::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Current().Destroy(gameObject());
        return;
    }
    Instance() = this;
    Engine::Current().DontDestroyOnLoad(gameObject());
}

void AdsMediator::OnDestroy() {
    if (Instance().Get() == this) Instance().Reset();
}

void AdsMediator::Update() {
    if (rewardUser()) rewardUserCall();
}

void AdsMediator::ShowAd() {
    if (AdsManager* manager = AdsManager::AdInstance().Get()) {
        manager->showAd(true);
    } else {
        // No advert can follow, so the flag raised for this one is lowered.
        RewardRequests::RequestCameToNothing();
    }
}

void AdsMediator::showMyBanner() {
    if (AdsManager* manager = AdsManager::AdInstance().Get()) manager->showBanner();
}

void AdsMediator::rewardUserCall() {
    // Lowered before paying, so a flag raised during the payout is kept for a later frame.
    rewardUser() = false;
    RewardRequests::PayRaised();
}

}  // namespace pg
