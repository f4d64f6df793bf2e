#pragma once
// The advertising SDK as the game sees it: one shared instance, the splash
// advert, full-screen advert objects with their events, the default banner
// and the banner queries, and the device's back key. A network does the
// work behind it: the house adverts of the desktop (HouseAds), or a script
// in tests. What a network reports is queued and reaches the advert
// objects' handlers at the frame's service-event step, never inside the
// call that caused it, and never for an object the game has dropped.
//
// While a network has an advert on screen the runtime holds the game, as on
// focus loss, draws the advert's view above everything and hands it the
// pointer and the back key (see AdView).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

// The SDK's full-screen advert modes, as a load passes them.
enum class AdMode : int32_t {
    Automatic = 0,
    FullScreen = 1,
    OfferWall = 2,
    Video = 3,
    Rewarded = 4
};
// Where the default banner goes, in the SDK's first numbering.
enum class BannerPosition : int32_t { Top = 1, Bottom = 2 };
// Banner places of the banner queries, in the SDK's second numbering.
enum class BannerSlot : int32_t { Bottom = 0, Top = 1 };
enum class BannerType : int32_t { Automatic = 0 };

// What a network reports about one advert object. The game relies on six;
// FailedToShow is the SDK's word that a show it was asked for did not
// happen (the advert was spent, or another was on screen).
enum class AdEvent : uint8_t {
    Loaded,
    FailedToLoad,
    Shown,
    FailedToShow,
    Closed,
    Clicked,
    VideoCompleted,
};
const char* AdEventName(AdEvent e);

using AdId = uint64_t;  // 0 is no advert

// The advert on screen, as the runtime draws it.
struct AdView {
    AdId ad = 0;
    std::string_view art;       // sprite name of the picture
    std::string_view headline;  // drawn over it (sprites have no text)
    std::string_view tagline;
    std::string_view action;  // the call to action under the tagline
    double seconds = 0;       // the countdown's length
    double elapsed = 0;       // of it, counted from the first drawn frame
    bool video = false;       // a video mode: the countdown plays the video
    bool closable = false;    // the close button is up
};

struct Banner {
    BannerSlot slot = BannerSlot::Top;
    BannerType type = BannerType::Automatic;
    std::string tag;
};

class AdNetwork;
struct AdCore;  // what the service, its network and its adverts share

// One full-screen advert: loaded once, shown at most once. Set the handlers
// before Load; they run at the frame's service-event step.
class FullScreenAd {
  public:
    ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    std::function<void()> OnLoaded;
    std::function<void(const std::string& message)> OnFailedToLoad;
    std::function<void()> OnShown;
    std::function<void()> OnClosed;
    std::function<void()> OnClicked;
    std::function<void()> OnVideoCompleted;
    std::function<void(const std::string& message)> OnFailedToShow;

    AdId Id() const { return id_; }
    void Load(AdMode mode);
    void Show(const std::string& tag = "");

  private:
    friend class Advertising;
    FullScreenAd(std::weak_ptr<AdCore> core, AdId id) : core_(std::move(core)), id_(id) {}
    void Handle(AdEvent e, const std::string& message);

    std::weak_ptr<AdCore> core_;
    AdId id_;
};

// The back end of the SDK. It reports through Report, from any of its
// calls; the service queues the reports for the next service-event step.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    virtual void ShowSplash() {}
    virtual void Load(AdId ad, AdMode mode) = 0;
    virtual void Show(AdId ad, const std::string& tag) = 0;
    // The game let go of the object: nothing more is delivered for it.
    virtual void Drop(AdId /*ad*/) {}
    virtual void BackKey() {}
    // Real seconds passed, told each frame the runtime runs, held or not,
    // while the app has focus.
    virtual void Tick(double /*seconds*/) {}

    // The advert on screen, or null.
    virtual const AdView* View() const { return nullptr; }
    // The frame showing the view has been presented (a headless run
    // presents its frames without pixels).
    virtual void ViewPresented() {}
    virtual void ViewClicked() {}
    // The close button, or the back key, while the view is up.
    virtual void ViewClosePressed() {}

  protected:
    void Report(AdId ad, AdEvent e, std::string message = {});

  private:
    friend class Advertising;
    AdCore* core_ = nullptr;
};

class Advertising : public EngineService {
  public:
    // With the house network in its normal mode.
    Advertising();
    ~Advertising() override;

    // The SDK's one shared instance: the running engine's.
    static Advertising& GetInstance();

    // Replaces the network; adverts made on the old one hear nothing more.
    void SetNetwork(std::unique_ptr<AdNetwork> network);
    AdNetwork& Network();

    void ShowSplash();
    std::shared_ptr<FullScreenAd> CreateFullScreenAd();
    // Shown at once, replacing one at the same place.
    void ShowDefaultBanner(BannerPosition position, const std::string& tag);
    void BackKeyPressed();
    bool BannerExists(BannerSlot slot) const;
    void RemoveBanner(BannerSlot slot);
    void AddBanner(BannerType type, BannerSlot slot);
    const std::vector<Banner>& Banners() const { return banners_; }
    // Banners put up since the engine started, by any of the calls above.
    int BannersAdded() const { return bannersAdded_; }

    // The runtime's share.
    void Tick(double seconds) { Network().Tick(seconds); }
    const AdView* View() const;
    bool Covering() const { return View() != nullptr; }
    void ViewPresented() { Network().ViewPresented(); }
    void ViewClicked() { Network().ViewClicked(); }
    void ViewClosePressed() { Network().ViewClosePressed(); }

    void DeliverEvents() override;
    // Reports waiting for the next service-event step.
    size_t Queued() const;

  private:
    std::shared_ptr<AdCore> core_;
    std::vector<Banner> banners_;
    int bannersAdded_ = 0;
};

}  // namespace pg
