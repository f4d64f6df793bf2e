#pragma once
// What the advertising service puts on screen, drawn by the runtime above
// the game and its UI (and after any screen capture the game asked for, so
// a capture holds the game alone, as a phone's would): the banners, strips
// at the top or bottom of the game's viewport, and the full-screen advert
// while one is up, with its countdown and then its close button.
//
// It also takes the input meant for them before the game sees it. While an
// advert is up, every event is its: a tap on the close button (once up) or
// the back key closes it, a tap elsewhere is a click on the advert. A
// finger the game had down when the advert came up is lifted for the game
// as it returns, as a phone cancels the touches an advert covers. Between
// adverts, a press that lands on a banner belongs to the banner, with the
// rest of that finger's moves.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/OverlayKit.h"
#include "platform/core/Screen.h"
#include "platform/input/InputEvent.h"
#include "platform/render/RenderDevice.h"
#include "platform/services/Advertising.h"

namespace pg {

class AdOverlay {
  public:
    static constexpr float kBannerHeight = 100;  // canvas units, full width
    static constexpr float kCloseSize = 92;      // the countdown and the close button

    // Takes this frame's events that belong to the adverts out of `events`.
    void TakeInput(Advertising& ads, const ScreenState& screen, std::vector<InputEvent>& events);
    // Draws over what the device holds.
    void Draw(RenderDevice& device, const Advertising& ads, const ScreenState& screen);

    // Output pixels, top-left origin.
    static ClipRect BannerRect(BannerSlot slot, const ScreenState& screen);
    static ClipRect CloseButtonRect(const ScreenState& screen);

  private:
    void DrawBanner(RenderDevice& device, const Banner& banner, const ScreenState& screen);
    void DrawView(RenderDevice& device, const AdView& view, const ScreenState& screen);

    const OverlayLooks& Looks();
    std::optional<OverlayLooks> looks_;  // read at the first draw
    // A few dozen labels at most: each advert's lines and the countdown's
    // digits, at the sizes the window has had.
    OverlayLabels labels_{64};
    struct Finger {
        int32_t id;
        glm::vec2 at;
    };
    void FollowGameFingers(const std::vector<InputEvent>& events);

    std::vector<int32_t> bannerPointers_;  // fingers whose press landed on a banner
    std::vector<Finger> gameFingers_;      // down, as far as the game knows
    bool covered_ = false;
    int32_t viewPointer_ = -1;  // the finger pressing on the advert
    bool viewPressOnClose_ = false;
};

}  // namespace pg
