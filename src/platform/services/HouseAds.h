#pragma once
// The desktop's advertising network: house adverts drawn from our own art.
// A load completes after a short delay of real time as the runtime counts
// it (so a headless run, whose clock moves a fixed step a frame, loads at
// the same frame every time). A shown advert covers the screen with a
// countdown; when it runs out the close button comes up (and, for the
// video modes, the video has completed); the close button or the back key
// then takes it down. The back key does nothing else here: the house
// network has no back-key advert, and no splash either.
//
// A tester picks how the network behaves (the --ads option):
//   normal      loads in 0.5 s, shows, closes when dismissed;
//   nofill      every load fails ("no fill") after the same delay;
//   failshow    loads, but every show fails;
//   slow        loads take 5 s;
//   closeearly  an advert closes by itself 2 s into its countdown, before
//               its close button or its video's end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Advertising.h"

namespace pg {

class HouseAds final : public AdNetwork {
  public:
    enum class Mode : int32_t { Normal, NoFill, FailShow, Slow, CloseEarly };
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kSlowLoadSeconds = 5;
    static constexpr double kCountdownSeconds = 5;
    static constexpr double kEarlyCloseSeconds = 2;
    static constexpr const char* kModeNames = "normal, nofill, failshow, slow, closeearly";
    // The adverts shown, in turn, one a show: the game's data.
    static constexpr const char* kCreativesFile = "ads/house.json";
    struct Creative {
        std::string art, headline, tagline, action;
    };
    // Throws a DataError naming the file and the field; at least one.
    static std::vector<Creative> ParseCreatives(std::string_view text, const std::string& file);

    // False for a name not among kModeNames.
    static bool ParseMode(std::string_view name, Mode& out);
    static const char* ModeName(Mode mode);

    explicit HouseAds(Mode mode = Mode::Normal) : mode_(mode) {}
    Mode mode() const { return mode_; }

    void ShowSplash() override;
    void Load(AdId ad, AdMode mode) override;
    void Show(AdId ad, const std::string& tag) override;
    void Drop(AdId ad) override;
    void BackKey() override;
    void Tick(double seconds) override;
    const AdView* View() const override { return up_ ? &view_ : nullptr; }
    void ViewPresented() override;
    void ViewClicked() override;
    void ViewClosePressed() override;

  private:
    enum class State : uint8_t { Loading, Ready, Failed, Spent };
    struct Advert {
        AdId id;
        AdMode mode;
        State state;
        double readyAt;
    };
    Advert* Find(AdId id);
    // Read from the assets at the first show; a missing or broken file is
    // logged once and the adverts show without their art and words.
    const std::vector<Creative>& Creatives();
    std::optional<std::vector<Creative>> creatives_;
    void TakeDown();

    Mode mode_;
    double clock_ = 0;  // real seconds told by Tick
    std::vector<Advert> adverts_;
    AdView view_;
    bool up_ = false;
    bool presented_ = false;
    bool videoReported_ = false;
    int shows_ = 0;  // adverts put up so far; picks the next picture
    bool splashNoted_ = false;
};

}  // namespace pg
