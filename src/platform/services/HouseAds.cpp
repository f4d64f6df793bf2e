/*
 * Keeps a record for each loaded advert and drives them by counted time. Load notes when an advert
 * is due, Tick turns it Ready or Failed, and Show spends a Ready one to fill the single view all
 * adverts share. The countdown in Tick waits for ViewPresented, and the view comes down through
 * ViewClosePressed or, in CloseEarly mode, from Tick itself. Outcomes go out through Report.
 */
#include "platform/services/HouseAds.h"

#include <algorithm>
#include <array>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/JsonReader.h"

namespace pg {
namespace {

struct ModeEntry {
    std::string_view name;
    HouseAds::Mode mode;
};
constexpr std::array<ModeEntry, 5> kModes{{
    {"normal", HouseAds::Mode::Normal},
    {"nofill", HouseAds::Mode::NoFill},
    {"failshow", HouseAds::Mode::FailShow},
    {"slow", HouseAds::Mode::Slow},
    {"closeearly", HouseAds::Mode::CloseEarly},
}};

}  // namespace

// The match is exact, case included; on false, out keeps the value it had.
bool HouseAds::ParseMode(std::string_view name, Mode& out) {
    for (const ModeEntry& e : kModes) {
        if (e.name == name) {
            out = e.mode;
            return true;
        }
    }
    return false;
}

const char* HouseAds::ModeName(Mode mode) {
    // The names are views of string literals, so data() ends in a null; an entry cut from a longer
    // string would break that.
    for (const ModeEntry& e : kModes)
        if (e.mode == mode) return e.name.data();
    return "normal";
}

std::vector<HouseAds::Creative> HouseAds::ParseCreatives(std::string_view text,
                                                         const std::string& file) {
    const nlohmann::json doc = ParseDataFile(text, file);
    JsonObject root(JsonValue(doc, file), {"creatives"});
    const JsonValue list = root.Required("creatives");
    if (list.Size() == 0) list.Fail("expected at least one advert");
    std::vector<Creative> out;
    for (size_t i = 0; i < list.Size(); ++i) {
        JsonObject c(list.Item(i), {"art", "headline", "tagline", "action"});
        out.push_back({c.Required("art").String(), c.Required("headline").String(),
                       c.Required("tagline").String(), c.Required("action").String()});
    }
    return out;
}

const std::vector<HouseAds::Creative>& HouseAds::Creatives() {
    if (creatives_) return *creatives_;
    // An empty list set before the read marks it as tried: after a failure, later shows neither
    // read the file nor log again.
    creatives_.emplace();
    std::string text;
    if (!Assets::Read(kCreativesFile, text)) {
        DeviceLog().error("ads: no {} among the assets", kCreativesFile);
        return *creatives_;
    }
    try {
        creatives_ = ParseCreatives(text, kCreativesFile);
    } catch (const DataError& e) {
        DeviceLog().error("ads: {}", e.what());
    }
    return *creatives_;
}

HouseAds::Advert* HouseAds::Find(AdId id) {
    for (Advert& a : adverts_)
        if (a.id == id) return &a;
    return nullptr;
}

void HouseAds::ShowSplash() {
    if (splashNoted_) return;
    splashNoted_ = true;
    DeviceLog().info("ads: no splash advert in the house network");
}

void HouseAds::Load(AdId ad, AdMode mode) {
    const double delay = mode_ == Mode::Slow ? kSlowLoadSeconds : kLoadSeconds;
    // Loading an id again reuses its record in whatever state and restarts the delay, so an id has
    // one record at most.
    if (Advert* a = Find(ad)) {
        *a = {ad, mode, State::Loading, clock_ + delay};
    } else {
        adverts_.push_back({ad, mode, State::Loading, clock_ + delay});
    }
}

void HouseAds::Show(AdId ad, const std::string& /*tag*/) {
    Advert* a = Find(ad);
    if (!a || a->state != State::Ready) {
        Report(ad, AdEvent::FailedToShow, "not loaded");
        return;
    }
    // Refused before the advert is spent, so it stays Ready for a later Show. Past this point it
    // needs a new Load, even when FailShow refuses it.
    if (up_) {
        Report(ad, AdEvent::FailedToShow, "another advert is on screen");
        return;
    }
    a->state = State::Spent;
    if (mode_ == Mode::FailShow) {
        Report(ad, AdEvent::FailedToShow, "the advert could not be shown");
        return;
    }
    const std::vector<Creative>& creatives = Creatives();
    // Counts from 0 and wraps: with 3 creatives the fourth show has pick 3, and 3 % 3 = 0 gives
    // the first again.
    const size_t pick = static_cast<size_t>(shows_++);
    view_ = AdView{};
    view_.ad = ad;
    if (!creatives.empty()) {
        const Creative& c = creatives[pick % creatives.size()];
        view_.art = c.art;
        view_.headline = c.headline;
        view_.tagline = c.tagline;
        view_.action = c.action;
    }
    view_.seconds = kCountdownSeconds;
    view_.video = a->mode == AdMode::Video || a->mode == AdMode::Rewarded;
    up_ = true;
    presented_ = false;
    videoReported_ = false;
    DeviceLog().info("ads: showing {} ({} s countdown)", view_.headline, view_.seconds);
}

// An advert already on screen stays up, since view_ holds its own copy of the id and words.
void HouseAds::Drop(AdId ad) {
    adverts_.erase(std::remove_if(adverts_.begin(), adverts_.end(),
                                  [ad](const Advert& a) { return a.id == ad; }),
                   adverts_.end());
}

void HouseAds::BackKey() {
    DeviceLog().debug("ads: back key; the house network has no back-key advert");
}

void HouseAds::Tick(double seconds) {
    // Written as a negation so that NaN is turned away too; it would spoil clock_ for good.
    if (!(seconds > 0)) return;
    clock_ += seconds;
    for (Advert& a : adverts_) {
        if (a.state != State::Loading || a.readyAt > clock_) continue;
        if (mode_ == Mode::NoFill) {
            a.state = State::Failed;
            Report(a.id, AdEvent::FailedToLoad, "no fill");
        } else {
            a.state = State::Ready;
            Report(a.id, AdEvent::Loaded);
        }
    }
    if (!up_ || !presented_) return;
    // The cap makes elapsed land exactly on seconds.
    view_.elapsed = std::min(view_.seconds, view_.elapsed + seconds);
    // Tested before the countdown's end, so even a single 6 s tick closes the advert here, with no
    // VideoCompleted.
    if (mode_ == Mode::CloseEarly && view_.elapsed >= kEarlyCloseSeconds) {
        const AdId ad = view_.ad;
        DeviceLog().info("ads: {} closed before its countdown ended", view_.headline);
        TakeDown();
        Report(ad, AdEvent::Closed);
        return;
    }
    if (view_.elapsed < view_.seconds) return;
    view_.closable = true;
    if (view_.video && !videoReported_) {
        videoReported_ = true;
        Report(view_.ad, AdEvent::VideoCompleted);
    }
}

void HouseAds::ViewPresented() {
    if (!up_ || presented_) return;
    presented_ = true;
    Report(view_.ad, AdEvent::Shown);
}

void HouseAds::ViewClicked() {
    if (!up_ || !presented_) return;
    DeviceLog().info("ads: {} advert clicked", view_.headline);
    Report(view_.ad, AdEvent::Clicked);
}

void HouseAds::ViewClosePressed() {
    if (!up_ || !view_.closable) return;
    // TakeDown resets view_, so the id is copied first. Reporting last means up_ is already false
    // when Closed goes out.
    const AdId ad = view_.ad;
    DeviceLog().info("ads: {} closed", view_.headline);
    TakeDown();
    Report(ad, AdEvent::Closed);
}

void HouseAds::TakeDown() {
    up_ = false;
    presented_ = false;
    view_ = AdView{};
}

}  // namespace pg
