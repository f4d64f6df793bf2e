/*
 * Shares each frame's input between the adverts and the game, and paints the adverts. While the
 * advertising service covers the game, TakeInput turns taps into close or click calls and empties
 * the event list; otherwise it removes just the events of fingers that pressed a banner. It
 * remembers fingers between frames, so it has to see every frame's events, in order. Draw shows
 * either the full-screen view or the banners. Layout is in canvas units from the top left, which
 * OverlayLayout turns into output pixels.
 */
#include "platform/app/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pg {
namespace {

constexpr glm::vec4 kInk{0.106f, 0.063f, 0.188f, 1};  // the art's outline colour, #1b1030
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kBadge{1, 0.824f, 0.247f, 1};  // #ffd23f
constexpr float kArtAspect = 1600.0f / 720.0f;     // house adverts are drawn 720 x 1600

}  // namespace

ClipRect AdOverlay::BannerRect(BannerSlot slot, const ScreenState& screen) {
    const OverlayLayout l(screen);
    const float y = slot == BannerSlot::Top ? 0 : l.height - kBannerHeight;
    return l.Rect(0, y, l.width, kBannerHeight);
}

ClipRect AdOverlay::CloseButtonRect(const ScreenState& screen) {
    const OverlayLayout l(screen);
    return l.Rect(l.width - 24 - kCloseSize, 24, kCloseSize, kCloseSize);
}

// Keeps the fingers the game believes are down, with their last positions, so that TakeInput can
// lift them after an advert. Feed it just the events the game will receive: a banner's finger in
// here could later send the game a release for a press it never saw.
void AdOverlay::FollowGameFingers(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        auto it = std::find_if(gameFingers_.begin(), gameFingers_.end(),
                               [&](const Finger& f) { return f.id == e.pointerId; });
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                if (it == gameFingers_.end()) {
                    gameFingers_.push_back({e.pointerId, e.position});
                } else {
                    it->at = e.position;
                }
                break;
            case InputEvent::Type::PointerMove:
                if (it != gameFingers_.end()) it->at = e.position;
                break;
            case InputEvent::Type::PointerUp:
                if (it != gameFingers_.end()) gameFingers_.erase(it);
                break;
            default:
                break;
        }
    }
}

void AdOverlay::TakeInput(Advertising& ads, const ScreenState& screen,
                          std::vector<InputEvent>& events) {
    if (ads.Covering()) {
        covered_ = true;
        // A release that comes under the advert is dropped below and could not erase its id, so
        // held banner presses are forgotten now.
        bannerPointers_.clear();
        const ClipRect close = CloseButtonRect(screen);
        for (const InputEvent& e : events) {
            const glm::vec2 p = OverlayLayout::FromTop(e.position, screen);
            switch (e.type) {
                case InputEvent::Type::PointerDown:
                    // The first finger down is followed until it lifts, and others are ignored
                    // meanwhile. One already down when the advert came up is not recorded, so its
                    // release does nothing.
                    if (viewPointer_ < 0) {
                        viewPointer_ = e.pointerId;
                        viewPressOnClose_ = OverlayLayout::Inside(close, p);
                    }
                    break;
                case InputEvent::Type::PointerUp:
                    if (e.pointerId != viewPointer_) break;
                    viewPointer_ = -1;
                    // A tap is where it began and ended: sliding off the close
                    // button cancels it, as a button does.
                    if (viewPressOnClose_) {
                        if (OverlayLayout::Inside(close, p)) ads.ViewClosePressed();
                    } else if (!OverlayLayout::Inside(close, p)) {
                        // Both ends must be off the button for a click; a press that slides onto
                        // the button does nothing.
                        ads.ViewClicked();
                    }
                    break;
                case InputEvent::Type::BackUp:
                    ads.ViewClosePressed();
                    break;
                default:
                    break;
            }
            // An event can take the advert down midway through the list. A press later in that
            // list is then forgotten at once, so its release cannot act on an advert that is gone.
            if (!ads.Covering()) viewPointer_ = -1;
        }
        // The game is held: nothing of this frame reaches it.
        events.clear();
        // If the advert went during this frame, carry on with the emptied list, so that the game
        // gets its releases now and not a frame later.
        if (ads.Covering()) return;
    }
    if (covered_) {
        // Back from an advert: the fingers it covered are gone.
        covered_ = false;
        // The list was not updated under the advert, so it still holds the fingers from before it.
        // Their releases go ahead of the frame's own events, and FollowGameFingers then reads them
        // and drops those fingers.
        for (const Finger& f : gameFingers_)
            events.insert(events.begin(), InputEvent::PointerUp(f.at, f.id));
    }
    viewPointer_ = -1;
    const std::vector<Banner>& banners = ads.Banners();
    // A banner may vanish while a finger holds it; the filter keeps running until that finger
    // lifts, so the game does not see its stray moves.
    if (banners.empty() && bannerPointers_.empty()) {
        FollowGameFingers(events);
        return;
    }
    // Judges one event and updates bannerPointers_ as it goes, so events must come in order.
    // Finger 3 pressing a banner, moving off and lifting has all three events removed; finger 4
    // pressing beside the banner and sliding onto it keeps all of its own.
    auto taken = [&](const InputEvent& e) {
        const bool pointer = e.type == InputEvent::Type::PointerDown ||
                             e.type == InputEvent::Type::PointerMove ||
                             e.type == InputEvent::Type::PointerUp;
        if (!pointer) return false;
        auto held = std::find(bannerPointers_.begin(), bannerPointers_.end(), e.pointerId);
        if (e.type == InputEvent::Type::PointerDown) {
            const glm::vec2 p = OverlayLayout::FromTop(e.position, screen);
            for (const Banner& b : banners) {
                if (!OverlayLayout::Inside(BannerRect(b.slot, screen), p)) continue;
                if (held == bannerPointers_.end()) bannerPointers_.push_back(e.pointerId);
                return true;
            }
            return false;
        }
        if (held == bannerPointers_.end()) return false;
        if (e.type == InputEvent::Type::PointerUp) bannerPointers_.erase(held);
        return true;
    };
    events.erase(std::remove_if(events.begin(), events.end(), taken), events.end());
    FollowGameFingers(events);
}

const OverlayLooks& AdOverlay::Looks() {
    if (!looks_) looks_ = OverlayLooks::Load();
    return *looks_;
}

void AdOverlay::Draw(RenderDevice& device, const Advertising& ads, const ScreenState& screen) {
    if (const AdView* view = ads.View()) {
        DrawView(device, *view, screen);
        return;
    }
    for (const Banner& b : ads.Banners()) DrawBanner(device, b, screen);
}

void AdOverlay::DrawBanner(RenderDevice& device, const Banner& banner, const ScreenState& screen) {
    const OverlayLayout l(screen);
    const ClipRect r = BannerRect(banner.slot, screen);
    device.SetClip(&r);
    DrawQuad q;
    q.size = {static_cast<float>(r.w), static_cast<float>(r.h)};
    q.centre = {static_cast<float>(r.x) + q.size.x / 2, static_cast<float>(r.y) + q.size.y / 2};
    if (const TextureId art = device.SpriteTexture(Looks().advert.banner, q.size)) {
        device.Draw(art, q);
    } else {
        device.FillRect(r, {0.2f, 0.6f, 0.95f, 1});
    }
    TextStyle style;
    style.pixelSize = std::max(8, static_cast<int>(l.Px(30)));
    style.color = kWhite;
    style.outlinePixels = std::max(1, static_cast<int>(l.Px(3)));
    style.outlineColor = kInk;
    if (const TextureId text = labels_.Get(device, Looks().advert.bannerText, style)) {
        DrawQuad t;
        t.size = glm::vec2(device.TextureSize(text));
        t.centre = {static_cast<float>(r.x) + l.Px(410), q.centre.y};
        device.Draw(text, t);
    }
    device.SetClip(nullptr);
}

void AdOverlay::DrawView(RenderDevice& device, const AdView& view, const ScreenState& screen) {
    const OverlayLayout l(screen);
    const glm::ivec2 out = device.OutputSize();
    device.SetClip(nullptr);
    device.FillRect({0, 0, out.x, out.y}, kInk);

    // The picture across the viewport's width, as much of its height as shows.
    const ClipRect vp = l.Rect(0, 0, l.width, l.height);
    DrawQuad art;
    art.size = {static_cast<float>(vp.w), static_cast<float>(vp.h)};
    art.centre = {static_cast<float>(vp.x) + art.size.x / 2,
                  static_cast<float>(vp.y) + art.size.y / 2};
    // A viewport of 720 by 1280 wants a picture 1600 high, of which 0.8 shows: v runs from 0.1 to
    // 0.9, cutting top and bottom equally. The cap at 1 keeps v within the picture when the
    // viewport is taller than that.
    const float fullHeight = art.size.x * kArtAspect;
    const float shown = std::min(1.0f, art.size.y / fullHeight);
    art.uv = {0, (1 - shown) / 2, 1, (1 + shown) / 2};
    device.SetClip(&vp);
    if (const TextureId tex = device.SpriteTexture(view.art, {art.size.x, fullHeight}))
        device.Draw(tex, art);

    const OverlayLooks::Advert& look = Looks().advert;
    const OverlayPainter paint{device, l, labels_, kInk};
    auto text = [&](std::string_view s, float size, float outline, glm::vec2 at, glm::vec4 color,
                    float wrap = 0) { paint.Text(s, size, outline, at, color, wrap); };
    auto sprite = [&](std::string_view name, glm::vec2 centre, glm::vec2 size) {
        paint.Sprite(name, centre, size);
    };

    // The "AD" mark every advert carries.
    device.FillRect(l.Rect(24, 36, 72, 44), kInk);
    device.FillRect(l.Rect(28, 40, 64, 36), kBadge);
    text("AD", 26, 0, {60, 58}, kInk);

    text(view.headline, 80, 7, {l.width / 2, 180}, kWhite);
    text(view.tagline, 42, 4, {l.width / 2, l.height - 330}, kWhite, 640);
    sprite(look.action, {l.width / 2, l.height - 210}, {440, 124});
    text(view.action, 46, 3, {l.width / 2, l.height - 216}, kWhite);

    // A video with no length counts as complete, which avoids dividing by zero. Otherwise 7.5 of
    // 30 seconds gives 0.25, filling 138 of the bar's 552 units from the left.
    if (view.video) {
        // The video's progress, along the foot of the advert.
        const float fraction =
            view.seconds > 0 ? static_cast<float>(std::min(1.0, view.elapsed / view.seconds)) : 1;
        device.FillRect(l.Rect(80, l.height - 92, 560, 24), kInk);
        device.FillRect(l.Rect(84, l.height - 88, 552, 16), {0.3f, 0.25f, 0.5f, 1});
        if (fraction > 0) device.FillRect(l.Rect(84, l.height - 88, 552 * fraction, 16), kBadge);
    }

    // The centre of CloseButtonRect, worked out again in canvas units; change both together or
    // taps will miss the picture.
    const glm::vec2 closeCentre = {l.width - 24 - kCloseSize / 2, 24 + kCloseSize / 2};
    if (view.closable) {
        sprite(look.close, closeCentre, {kCloseSize, kCloseSize});
    } else {
        // Whole seconds left, counting down to 1.
        const int left = std::max(1, static_cast<int>(std::ceil(view.seconds - view.elapsed)));
        // The count is rounded up, so 4.8 seconds left reads 5 and 0.3 reads 1. The floor of 1
        // holds should the time run out before the view turns closable.
        sprite(look.timer, closeCentre, {kCloseSize, kCloseSize});
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", left);
        text(digits, 44, 0, closeCentre, kWhite);
    }
    device.SetClip(nullptr);
}

}  // namespace pg
