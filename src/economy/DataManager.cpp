/*
 * Keeps three advert counters in memory in step with the saved store and tells listeners of each
 * change. Start loads them; after that the Add and Remove methods all go through Change, which
 * limits, stores and announces the new value. The events live in EconomyCarry, not in the
 * instance, so their handlers outlast it.
 */
#include "economy/DataManager.h"

#include <algorithm>
#include <cstdint>

#include "economy/EconomyCarry.h"
#include "economy/EconomyServices.h"
#include "gamebase/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pg {
namespace {

// The counter moves by `amount`, stopping at the ends of its 32 bits
// rather than wrapping.
void Change(int& counter, int64_t amount, const char* key, const IntEvent& updated) {
    // The sum is made in 64 bits before the clamp, so it can't overflow: 2147483647 plus 1 stays
    // at 2147483647.
    counter = static_cast<int>(std::clamp<int64_t>(counter + amount, INT32_MIN, INT32_MAX));
    Saved::SetInt(key, counter);
    // Raised last, so a handler that reads the counter or the store finds the new value there.
    updated.Raise(counter);
}

}  // namespace

Ref<DataManager>& DataManager::Instance() {
    return Engine::Current().Get<EconomyServices>().dataManager;
}
IntEvent& DataManager::FreeAdNumberUpdated() {
    return Engine::Current().Get<EconomyCarry>().FreeAdNumberUpdated;
}
IntEvent& DataManager::intCheckForAdsUpdated() {
    return Engine::Current().Get<EconomyCarry>().intCheckForAdsUpdated;
}
IntEvent& DataManager::IntAdsUpdated() {
    return Engine::Current().Get<EconomyCarry>().IntAdsUpdated;
}

void DataManager::Awake() {
    // A later copy returns before touching the slot, so the first instance and its counters stay
    // in use.
    if (Instance() && Instance().Get() != this) {
        Engine::Current().Destroy(gameObject());
        return;
    }
    Instance() = this;
    Engine::Current().DontDestroyOnLoad(gameObject());
}

void DataManager::OnDestroy() {
    // A removed copy also comes through here; the test keeps it from emptying the first instance's
    // slot.
    if (Instance().Get() == this) Instance().Reset();
}

void DataManager::Start() {
    ResetFreeAds();
}

// An absent key gives its initial value, which is not written back, and no event is raised.
void DataManager::ResetFreeAds() {
    _freeadnum = Saved::GetInt(SaveKeys::FreeAdsNumber, initialFreeAdNumber);
    _checkforads = Saved::GetInt(SaveKeys::CheckForAds, initialcheckads);
    _intads = Saved::GetInt(SaveKeys::IntAds, initialintads);
}

void DataManager::AddFreeAdNumber(int amount) {
    Change(_freeadnum, amount, SaveKeys::FreeAdsNumber, FreeAdNumberUpdated());
}

void DataManager::RemoveFreeAdNumber(int amount) {
    // Widened before the minus: negating -2147483648 would overflow in 32 bits.
    Change(_freeadnum, -int64_t{amount}, SaveKeys::FreeAdsNumber, FreeAdNumberUpdated());
}

void DataManager::AddCheckForADS(int amount) {
    Change(_checkforads, amount, SaveKeys::CheckForAds, intCheckForAdsUpdated());
}

void DataManager::RemoveCheckForADS(int amount) {
    Change(_checkforads, -int64_t{amount}, SaveKeys::CheckForAds, intCheckForAdsUpdated());
}

void DataManager::AddIntAds(int amount) {
    Change(_intads, amount, SaveKeys::IntAds, IntAdsUpdated());
}

void DataManager::RemoveIntAds(int amount) {
    Change(_intads, -int64_t{amount}, SaveKeys::IntAds, IntAdsUpdated());
}

}  // namespace pg
