/*
 * Runs the store's purchase panel over a held game. While the store covers the game, TakeInput
 * turns a tap or the back key into ViewBuy or ViewCancel and empties the event list; at other
 * times it leaves the events alone. A press may span frames, so the finger and the button it began
 * on are kept between calls. Draw paints the store's view, placing the buttons by the same
 * constants as the tap areas.
 */
#include "platform/app/CheckoutOverlay.h"

#include <algorithm>
#include <cmath>

namespace pg {
namespace {

constexpr glm::vec4 kInk{0.106f, 0.063f, 0.188f, 1};  // the art's outline colour, #1b1030
constexpr glm::vec4 kDim{0.043f, 0.031f, 0.125f, 0.8f};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kGold{1, 0.824f, 0.247f, 1};  // #ffd23f
constexpr glm::vec4 kNote{0.79f, 0.75f, 1, 1};    // #c9c0ff
constexpr glm::vec2 kPanelSize{620, 560};         // canvas units, centred
constexpr glm::vec2 kButtonSize{250, 104};
constexpr float kButtonsBelowCentre = 160;  // the buttons' centre line
constexpr float kButtonsApart = 145;        // each button's centre from the middle

}  // namespace

ClipRect CheckoutOverlay::BuyRect(const ScreenState& screen) {
    const OverlayLayout l(screen);
    const glm::vec2 c = l.Centre();
    // With the canvas centre at (360, 640) the buy button is centred on (215, 800) and spans x 90
    // to 340; cancel spans 380 to 630, leaving a gap of 40.
    return l.Centred({c.x - kButtonsApart, c.y + kButtonsBelowCentre}, kButtonSize);
}

ClipRect CheckoutOverlay::CancelRect(const ScreenState& screen) {
    const OverlayLayout l(screen);
    const glm::vec2 c = l.Centre();
    return l.Centred({c.x + kButtonsApart, c.y + kButtonsBelowCentre}, kButtonSize);
}

void CheckoutOverlay::TakeInput(InAppStore& store, const ScreenState& screen,
                                std::vector<InputEvent>& events) {
    if (!store.Covering()) {
        pointer_ = -1;
        return;
    }
    const ClipRect buy = BuyRect(screen);
    const ClipRect cancel = CancelRect(screen);
    // Tells what is under a point: 1 buy, 2 cancel, 0 neither. A press on buy released over cancel
    // compares 1 with 2 and does nothing.
    auto on = [&](glm::vec2 p) {
        return OverlayLayout::Inside(buy, p) ? 1 : OverlayLayout::Inside(cancel, p) ? 2 : 0;
    };
    for (const InputEvent& e : events) {
        // An earlier event may have ended the checkout; the rest of the frame's events must not
        // buy or cancel again, but are still dropped below.
        if (!store.Covering()) break;
        const glm::vec2 p = OverlayLayout::FromTop(e.position, screen);
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                if (pointer_ < 0) {
                    pointer_ = e.pointerId;
                    pressedOn_ = on(p);
                }
                break;
            case InputEvent::Type::PointerUp:
                if (e.pointerId != pointer_) break;
                pointer_ = -1;
                // A tap is where it began and ended, as a button's is.
                if (pressedOn_ != 0 && pressedOn_ == on(p)) {
                    if (pressedOn_ == 1)
                        store.ViewBuy();
                    else
                        store.ViewCancel();
                }
                break;
            case InputEvent::Type::BackUp:
                store.ViewCancel();
                break;
            default:
                break;
        }
    }
    // Back can end the checkout with a finger still down. Forgetting it here lets the next
    // checkout take a fresh press, even if it opens before the next call.
    if (!store.Covering()) pointer_ = -1;
    // The game is held: nothing of this frame reaches it.
    events.clear();
}

void CheckoutOverlay::Draw(RenderDevice& device, const InAppStore& store,
                           const ScreenState& screen) {
    const CheckoutView* view = store.View();
    if (!view) return;
    const OverlayLayout l(screen);
    const glm::ivec2 out = device.OutputSize();
    device.SetClip(nullptr);
    device.FillRect({0, 0, out.x, out.y}, kDim);

    if (!looks_) looks_ = OverlayLooks::Load();
    const OverlayLooks::Checkout& look = looks_->checkout;
    const OverlayPainter paint{device, l, labels_, kInk};
    auto text = [&](std::string_view s, float size, float outline, glm::vec2 at, glm::vec4 color,
                    float wrap = 0) { paint.Text(s, size, outline, at, color, wrap); };
    auto sprite = [&](std::string_view name, glm::vec2 centre, glm::vec2 size) {
        // Without its picture a panel or button becomes a plain block, so its text still has a
        // dark ground.
        if (!paint.Sprite(name, centre, size)) device.FillRect(l.Centred(centre, size), kInk);
    };

    const glm::vec2 c = l.Centre();
    const float top = c.y - kPanelSize.y / 2;
    sprite(look.panel, c, kPanelSize);
    // The panel's art has its header band over the top 23 %.
    text("CHECKOUT", 44, 4, {c.x, top + 64}, kWhite);
    // A wrap of 540 leaves 40 units free on each side of the 620 wide panel.
    text(view->title, 38, 3, {c.x, top + 205}, kWhite, 540);
    text(view->price, 64, 5, {c.x, top + 285}, kGold);
    text(view->notice, 28, 0, {c.x, top + 355}, kNote, 540);
    const glm::vec2 buy{c.x - kButtonsApart, c.y + kButtonsBelowCentre};
    const glm::vec2 cancel{c.x + kButtonsApart, c.y + kButtonsBelowCentre};
    sprite(look.buy, buy, kButtonSize);
    text("BUY", 40, 3, {buy.x, buy.y - 4}, kWhite);
    sprite(look.cancel, cancel, kButtonSize);
    text("CANCEL", 36, 3, {cancel.x, cancel.y - 4}, kWhite);
    device.SetClip(nullptr);
}

}  // namespace pg
