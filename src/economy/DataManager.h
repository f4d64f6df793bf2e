#pragma once
// Three advert counters mirrored in the saved store ("FreeAdsNumber",
// "CheckForAds", "IntAds"), each with an event raised after every change,
// and the address of the page the home screen and the pause panel open.
// One instance survives scene loads; a later copy removes its own object at
// once. Only the free-advert counter has users (the free-coin buttons).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace pg {

// Handlers taking the new value. With none added, raising it does nothing,
// so it is never found unset.
class IntEvent {
  public:
    void Add(std::function<void(int)> handler) { handlers_.push_back(std::move(handler)); }
    void Raise(int value) const {
        for (const auto& h : handlers_) h(value);
    }
    size_t HandlerCount() const { return handlers_.size(); }

  private:
    std::vector<std::function<void(int)>> handlers_;
};

class DataManager : public Behaviour {
  public:
    static Ref<DataManager>& Instance();
    static IntEvent& FreeAdNumberUpdated();
    static IntEvent& intCheckForAdsUpdated();
    static IntEvent& IntAdsUpdated();

    int initialFreeAdNumber = 10;  // when "FreeAdsNumber" is absent
    int initialcheckads = 0;       // when "CheckForAds" is absent
    int initialintads = 0;         // when "IntAds" is absent
    std::string moreAppsURL;

    void Fields(FieldVisitor& v) override {
        v("initialFreeAdNumber", initialFreeAdNumber);
        v("initialcheckads", initialcheckads);
        v("initialintads", initialintads);
        v("moreAppsURL", moreAppsURL);
    }
    void Methods(MethodTable& m) override {
        m.Add("ResetFreeAds", &DataManager::ResetFreeAds);
        m.Add("AddFreeAdNumber", &DataManager::AddFreeAdNumber);
        m.Add("RemoveFreeAdNumber", &DataManager::RemoveFreeAdNumber);
        m.Add("AddCheckForADS", &DataManager::AddCheckForADS);
        m.Add("RemoveCheckForADS", &DataManager::RemoveCheckForADS);
        m.Add("AddIntAds", &DataManager::AddIntAds);
        m.Add("RemoveIntAds", &DataManager::RemoveIntAds);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The counters in memory only: no store, no event.
    int FreeAdNumber() const { return _freeadnum; }
    void SetFreeAdNumber(int value) { _freeadnum = value; }
    int intCheckForAds() const { return _checkforads; }
    void SetintCheckForAds(int value) { _checkforads = value; }
    int IntAds() const { return _intads; }
    void SetIntAds(int value) { _intads = value; }

    // Reads the three counters from the store.
    void ResetFreeAds();
    // Each changes its counter, writes it to the store (no save follows)
    // and raises its event with the new value.
    void AddFreeAdNumber(int amount);
    void RemoveFreeAdNumber(int amount);
    void AddCheckForADS(int amount);
    void RemoveCheckForADS(int amount);
    void AddIntAds(int amount);
    void RemoveIntAds(int amount);

  private:
    int _freeadnum = 0;
    int _checkforads = 0;
    int _intads = 0;
};

}  // namespace pg
