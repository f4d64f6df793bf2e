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

// Canvas units (720 across the viewport, y down from its top) to output pixels.
struct Layout {
    float left, top, scale, width, height;  // width, height in canvas units

    explicit Layout(const ScreenState& s) {
        const Viewport v = s.GameViewport();
        scale = v.width / ScreenState::kCanvasWidth;
        left = v.x;
        top = static_cast<float>(s.height) - v.y - v.height;
        width = ScreenState::kCanvasWidth;
        height = v.height / scale;
    }
    glm::vec2 At(float x, float y) const { return {left + x * scale, top + y * scale}; }
    float Px(float units) const { return units * scale; }
    ClipRect Rect(glm::vec2 centre, glm::vec2 size) const {
        const glm::vec2 a = At(centre.x - size.x / 2, centre.y - size.y / 2);
        return {static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                static_cast<int>(std::lround(Px(size.x))),
                static_cast<int>(std::lround(Px(size.y)))};
    }
    glm::vec2 Centre() const { return {width / 2, height / 2}; }
};

bool Inside(const ClipRect& r, glm::vec2 p) {
    return p.x >= static_cast<float>(r.x) && p.x < static_cast<float>(r.x + r.w) &&
           p.y >= static_cast<float>(r.y) && p.y < static_cast<float>(r.y + r.h);
}

// Input positions are output pixels from the bottom; drawing's are from the top.
glm::vec2 FromTop(glm::vec2 p, const ScreenState& s) {
    return {p.x, static_cast<float>(s.height) - p.y};
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.pixelSize == b.pixelSize && a.color == b.color && a.outlinePixels == b.outlinePixels &&
           a.wrapWidth == b.wrapWidth;
}

}  // namespace

CheckoutOverlay::~CheckoutOverlay() {
    ReleaseAll();
}

ClipRect CheckoutOverlay::BuyRect(const ScreenState& screen) {
    const Layout l(screen);
    const glm::vec2 c = l.Centre();
    return l.Rect({c.x - kButtonsApart, c.y + kButtonsBelowCentre}, kButtonSize);
}

ClipRect CheckoutOverlay::CancelRect(const ScreenState& screen) {
    const Layout l(screen);
    const glm::vec2 c = l.Centre();
    return l.Rect({c.x + kButtonsApart, c.y + kButtonsBelowCentre}, kButtonSize);
}

void CheckoutOverlay::TakeInput(InAppStore& store, const ScreenState& screen,
                                std::vector<InputEvent>& events) {
    if (!store.Covering()) {
        pointer_ = -1;
        return;
    }
    const ClipRect buy = BuyRect(screen);
    const ClipRect cancel = CancelRect(screen);
    auto on = [&](glm::vec2 p) { return Inside(buy, p) ? 1 : Inside(cancel, p) ? 2 : 0; };
    for (const InputEvent& e : events) {
        if (!store.Covering()) break;
        const glm::vec2 p = FromTop(e.position, screen);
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
    if (!store.Covering()) pointer_ = -1;
    // The game is held: nothing of this frame reaches it.
    events.clear();
}

void CheckoutOverlay::ReleaseAll() {
    if (device_)
        for (const CachedLabel& c : labels_) device_->ReleaseTexture(c.texture);
    labels_.clear();
}

TextureId CheckoutOverlay::Label(RenderDevice& device, std::string_view text,
                                 const TextStyle& style) {
    if (device.Serial() != deviceSerial_) {
        // Textures of another device are that device's to free.
        labels_.clear();
        device_ = &device;
        deviceSerial_ = device.Serial();
    }
    for (const CachedLabel& c : labels_)
        if (c.text == text && SameStyle(c.style, style)) return c.texture;
    // A handful a checkout; drop them all past a few products' worth.
    if (labels_.size() > 48) ReleaseAll();
    const TextureId id = device.CreateText(text, style);
    if (id) labels_.push_back({std::string(text), style, id});
    return id;
}

void CheckoutOverlay::Draw(RenderDevice& device, const InAppStore& store,
                           const ScreenState& screen) {
    const CheckoutView* view = store.View();
    if (!view) return;
    const Layout l(screen);
    const glm::ivec2 out = device.OutputSize();
    device.SetClip(nullptr);
    device.FillRect({0, 0, out.x, out.y}, kDim);

    auto text = [&](std::string_view s, float size, float outline, glm::vec2 at, glm::vec4 color,
                    float wrap = 0) {
        TextStyle style;
        style.pixelSize = std::max(8, static_cast<int>(l.Px(size)));
        style.color = color;
        style.outlinePixels = outline > 0 ? std::max(1, static_cast<int>(l.Px(outline))) : 0;
        style.outlineColor = kInk;
        style.wrapWidth = wrap > 0 ? static_cast<int>(l.Px(wrap)) : 0;
        const TextureId id = Label(device, s, style);
        if (!id) return;
        DrawQuad t;
        t.size = glm::vec2(device.TextureSize(id));
        t.centre = l.At(at.x, at.y);
        device.Draw(id, t);
    };
    auto sprite = [&](std::string_view name, glm::vec2 centre, glm::vec2 size) {
        DrawQuad s;
        s.size = {l.Px(size.x), l.Px(size.y)};
        s.centre = l.At(centre.x, centre.y);
        if (const TextureId id = device.SpriteTexture(name, s.size)) {
            device.Draw(id, s);
        } else {
            device.FillRect(l.Rect(centre, size), kInk);
        }
    };

    const glm::vec2 c = l.Centre();
    const float top = c.y - kPanelSize.y / 2;
    sprite("panel_small", c, kPanelSize);
    // The panel's art has its header band over the top 23 %.
    text("CHECKOUT", 44, 4, {c.x, top + 64}, kWhite);
    text(view->title, 38, 3, {c.x, top + 205}, kWhite, 540);
    text(view->price, 64, 5, {c.x, top + 285}, kGold);
    text(view->notice, 28, 0, {c.x, top + 355}, kNote, 540);
    const glm::vec2 buy{c.x - kButtonsApart, c.y + kButtonsBelowCentre};
    const glm::vec2 cancel{c.x + kButtonsApart, c.y + kButtonsBelowCentre};
    sprite("btn_wide_green", buy, kButtonSize);
    text("BUY", 40, 3, {buy.x, buy.y - 4}, kWhite);
    sprite("btn_wide_grey", cancel, kButtonSize);
    text("CANCEL", 36, 3, {cancel.x, cancel.y - 4}, kWhite);
    device.SetClip(nullptr);
}

}  // namespace pg
