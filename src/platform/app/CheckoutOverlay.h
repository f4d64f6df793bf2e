#pragma once
// The in-app store's checkout, drawn by the runtime above the game (and
// above any advert), as a phone's store sheet covers the app: the product's
// title and price, the store's notice, and Buy and Cancel. While it is up
// every input event is its: a tap on a button answers it, the back key is
// Cancel, and nothing reaches the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/OverlayKit.h"
#include "platform/core/Screen.h"
#include "platform/input/InputEvent.h"
#include "platform/render/RenderDevice.h"
#include "platform/services/InAppStore.h"

namespace pg {

class CheckoutOverlay {
  public:
    void TakeInput(InAppStore& store, const ScreenState& screen, std::vector<InputEvent>& events);
    void Draw(RenderDevice& device, const InAppStore& store, const ScreenState& screen);

    // Output pixels, top-left origin.
    static ClipRect BuyRect(const ScreenState& screen);
    static ClipRect CancelRect(const ScreenState& screen);

  private:
    std::optional<OverlayLooks> looks_;  // read at the first draw
    OverlayLabels labels_{48};           // a handful a checkout; a few products' worth
    int32_t pointer_ = -1;               // the finger pressing on the checkout
    int pressedOn_ = 0;                  // 1 Buy, 2 Cancel, 0 elsewhere
};

}  // namespace pg
