/*
 * Passes the game's advert calls to whichever network is installed and brings the network's
 * reports back as handler calls. The service owns the AdCore; adverts hold it weakly, so their
 * calls do nothing once the service is gone, and the network holds a plain pointer to it. Report
 * appends to the queue, and DeliverEvents later looks up each advert by id and runs its handler.
 * Banners stay outside this path: they are a list kept by the service itself.
 */
#include "platform/services/Advertising.h"

#include <algorithm>

#include "platform/services/HouseAds.h"

namespace pg {

struct AdCore {
    struct Report {
        AdId ad;
        AdEvent event;
        std::string message;
    };
    std::unique_ptr<AdNetwork> network;
    std::vector<Report> queue;
    std::vector<Report> delivering;
    // Weak, so the list never keeps an advert alive that the game has let go of.
    std::vector<std::pair<AdId, std::weak_ptr<FullScreenAd>>> live;
    // Not reset by SetNetwork, so an id from an old network cannot match a newer advert.
    AdId next = 1;

    std::shared_ptr<FullScreenAd> Find(AdId id) const {
        for (const auto& [at, ad] : live)
            if (at == id) return ad.lock();
        return nullptr;
    }
};

const char* AdEventName(AdEvent e) {
    switch (e) {
        case AdEvent::Loaded:
            return "loaded";
        case AdEvent::FailedToLoad:
            return "failed to load";
        case AdEvent::Shown:
            return "shown";
        case AdEvent::FailedToShow:
            return "failed to show";
        case AdEvent::Closed:
            return "closed";
        case AdEvent::Clicked:
            return "clicked";
        case AdEvent::VideoCompleted:
            return "video completed";
    }
    return "?";
}

// Runs for an advert that was never loaded too, so a network can be told to drop an id it has not
// seen.
FullScreenAd::~FullScreenAd() {
    if (auto core = core_.lock()) core->network->Drop(id_);
}

void FullScreenAd::Load(AdMode mode) {
    if (auto core = core_.lock()) core->network->Load(id_, mode);
}

void FullScreenAd::Show(const std::string& tag) {
    if (auto core = core_.lock()) core->network->Show(id_, tag);
}

// An unset handler is skipped, since calling an empty std::function throws.
void FullScreenAd::Handle(AdEvent e, const std::string& message) {
    switch (e) {
        case AdEvent::Loaded:
            if (OnLoaded) OnLoaded();
            break;
        case AdEvent::FailedToLoad:
            if (OnFailedToLoad) OnFailedToLoad(message);
            break;
        case AdEvent::Shown:
            if (OnShown) OnShown();
            break;
        case AdEvent::FailedToShow:
            if (OnFailedToShow) OnFailedToShow(message);
            break;
        case AdEvent::Closed:
            if (OnClosed) OnClosed();
            break;
        case AdEvent::Clicked:
            if (OnClicked) OnClicked();
            break;
        case AdEvent::VideoCompleted:
            if (OnVideoCompleted) OnVideoCompleted();
            break;
    }
}

void AdNetwork::Report(AdId ad, AdEvent e, std::string message) {
    // A network has no core until SetNetwork attaches it, so a report made in its constructor is
    // lost.
    if (core_) core_->queue.push_back({ad, e, std::move(message)});
}

Advertising::Advertising() : core_(std::make_shared<AdCore>()) {
    // Room for a burst of reports, so delivering them in play allocates nothing.
    core_->queue.reserve(16);
    core_->delivering.reserve(16);
    core_->live.reserve(4);
    SetNetwork(std::make_unique<HouseAds>());
}

Advertising::~Advertising() = default;

Advertising& Advertising::GetInstance() {
    return Engine::Current().Get<Advertising>();
}

void Advertising::SetNetwork(std::unique_ptr<AdNetwork> network) {
    // Reports of the old network, and its adverts' ids, mean nothing to the new one.
    core_->queue.clear();
    core_->live.clear();
    // The network must not be null: it is dereferenced just below and by the calls that follow.
    core_->network = std::move(network);
    core_->network->core_ = core_.get();
}

AdNetwork& Advertising::Network() {
    return *core_->network;
}

const AdView* Advertising::View() const {
    return core_->network->View();
}

void Advertising::ShowSplash() {
    Network().ShowSplash();
}

std::shared_ptr<FullScreenAd> Advertising::CreateFullScreenAd() {
    auto& live = core_->live;
    live.erase(
        std::remove_if(live.begin(), live.end(), [](const auto& e) { return e.second.expired(); }),
        live.end());
    std::shared_ptr<FullScreenAd> ad(new FullScreenAd(core_, core_->next++));
    live.emplace_back(ad->Id(), ad);
    return ad;
}

void Advertising::ShowDefaultBanner(BannerPosition position, const std::string& tag) {
    // Mapped by name, since the two numberings differ: Bottom is 2 as a position but 0 as a slot.
    const BannerSlot slot =
        position == BannerPosition::Bottom ? BannerSlot::Bottom : BannerSlot::Top;
    RemoveBanner(slot);
    banners_.push_back({slot, BannerType::Automatic, tag});
    ++bannersAdded_;
}

void Advertising::BackKeyPressed() {
    Network().BackKey();
}

bool Advertising::BannerExists(BannerSlot slot) const {
    return std::any_of(banners_.begin(), banners_.end(),
                       [slot](const Banner& b) { return b.slot == slot; });
}

void Advertising::RemoveBanner(BannerSlot slot) {
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(),
                                  [slot](const Banner& b) { return b.slot == slot; }),
                   banners_.end());
}

void Advertising::AddBanner(BannerType type, BannerSlot slot) {
    RemoveBanner(slot);
    banners_.push_back({slot, type, std::string()});
    ++bannersAdded_;
}

void Advertising::DeliverEvents() {
    AdCore& core = *core_;
    if (core.queue.empty()) return;
    // Reports a handler causes (a new advert's load failing at once) wait for
    // the next step: no handler ever runs inside another.
    core.delivering.swap(core.queue);
    // Looked up afresh for each report, as an earlier handler may have dropped the advert or
    // replaced the network. The shared pointer keeps the advert alive until its handler returns,
    // even if the handler lets go of it.
    for (const AdCore::Report& r : core.delivering)
        if (std::shared_ptr<FullScreenAd> ad = core.Find(r.ad)) ad->Handle(r.event, r.message);
    // Clearing keeps the room, and the next swap hands this empty list to the queue.
    core.delivering.clear();
}

size_t Advertising::Queued() const {
    return core_->queue.size();
}

}  // namespace pg
