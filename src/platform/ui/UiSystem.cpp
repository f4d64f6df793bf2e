/*
 * Walks the object trees of the registered canvases, both to draw them and to find what the
 * pointer is on. Drawing runs DrawNode twice: a probe finds the last element that hides the
 * viewport, then the real pass starts from that element, so both passes must number elements
 * alike. Hit testing goes through the same sorted canvases in reverse, which makes the topmost
 * element win. ProcessPointer turns hits into clicks, drags and wheel steps, with pressed_,
 * scroll_ and dragging_ carrying a press from frame to frame until its release.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollView.h"

namespace pg {
namespace {

// Canvas units the pointer must travel before a press becomes a scroll.
constexpr float kDragThreshold = 12;

// The point is taken into the node's own space, so rotated and scaled elements are tested exactly;
// one with zero scale contains nothing.
bool Inside(const UiNode& node, glm::vec2 point) {
    glm::vec2 local;
    return node.xf.Invert(point, local) && node.rect.Contains(local);
}

// A canvas below another enabled canvas is reached through that one's tree; listing it as a root
// as well would draw it twice.
bool IsRootCanvas(const Canvas* c) {
    for (const GameObject* g = c->gameObject()->Parent(); g; g = g->Parent())
        if (const Canvas* outer = g->GetComponent<Canvas>(); outer && outer->enabled())
            return false;
    return true;
}

// Each enabled CanvasGroup from the button's own object up to the top can veto the click.
bool Clickable(const Button* b) {
    if (!b || !b->interactable || !b->isActiveAndEnabled()) return false;
    for (const GameObject* g = b->gameObject(); g; g = g->Parent())
        if (const CanvasGroup* cg = g->GetComponent<CanvasGroup>();
            cg && cg->enabled() && !cg->interactable)
            return false;
    return true;
}

void SetLook(Button* b, bool pressed) {
    if (b) b->SetPressedLook(pressed);
}

// Boxes that do not meet give a size of 0, not a negative one: x spans 0 to 10 and 20 to 30 give x
// 20, width 0.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool SameClip(const ClipRect& a, const ClipRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// State of one walk. DrawNode restores clip, tintTarget and tint when it leaves an object, so they
// reach its subtree but not its siblings; next and cover run on across canvases, so one Context
// must serve them all.
struct UiSystem::Context {
    RenderDevice& device;
    UiDrawContext draw;
    ClipRect clip;
    const Graphic* tintTarget = nullptr;
    glm::vec4 tint{1, 1, 1, 1};
    // Elements are numbered in drawing order. While probing nothing is
    // drawn and `cover` becomes the last that hides `viewport`; drawing
    // then starts from element `cover`.
    bool probing = false;
    ClipRect viewport{};
    int next = 0;
    int cover = -1;
};

void UiSystem::Add(Canvas* c) {
    AddDrawable(canvases_, c, nextSequence_);
}
void UiSystem::Remove(Canvas* c) {
    RemoveDrawable(canvases_, c);
}
void UiSystem::Add(ScrollView* s) {
    AddDrawable(scrolls_, s, nextSequence_);
}
void UiSystem::Remove(ScrollView* s) {
    RemoveDrawable(scrolls_, s);
}

Button* UiSystem::PressedButton() const {
    return pressed_.Get();
}

// Without this, a press held across a scene change could still click or scroll on its release.
void UiSystem::OnSceneUnload() {
    pressed_.Reset();
    scroll_.Reset();
    dragging_ = false;
}

void UiSystem::SortCanvases() {
    sorted_.clear();
    for (Canvas* c : canvases_)
        if (IsRootCanvas(c)) sorted_.push_back(c);
    std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Canvases of equal order fall back on their sequence number, since std::sort alone may
        // swap equals from one frame to the next.
        return a->registration.value.sequence < b->registration.value.sequence;
    });
}

// With the viewport starting at x 100 and a scale of 2, window pixel 300 becomes canvas x 100.
glm::vec2 UiSystem::ScreenToCanvas(glm::vec2 screen) const {
    const ScreenState& s = CurrentScreen();
    const Viewport vp = s.GameViewport();
    return (screen - glm::vec2(vp.x, vp.y)) / s.CanvasScale();
}

// ---- drawing ----

int UiSystem::FindCover(RenderDevice& device, const ClipRect& viewportClip) {
    // Game code may have set scroll positions in this frame's Update.
    for (ScrollView* s : scrolls_) s->ApplyToContent();
    SortCanvases();
    const ScreenState& screen = CurrentScreen();
    Context ctx{device,
                {screen.GameViewport(), screen.CanvasScale(), static_cast<float>(screen.height)},
                viewportClip};
    ctx.probing = true;
    ctx.viewport = viewportClip;
    const UiNode root = CanvasNode();
    for (const Canvas* c : sorted_) DrawNode(*c->gameObject(), root, ctx, 1);
    return ctx.cover;
}

bool UiSystem::CoversViewport(RenderDevice& device, const ClipRect& viewportClip) {
    return FindCover(device, viewportClip) >= 0;
}

void UiSystem::Draw(RenderDevice& device, const ClipRect& viewportClip) {
    // This call also applies the scroll positions and fills sorted_, which the loop below relies
    // on.
    const int cover = FindCover(device, viewportClip);
    const ScreenState& screen = CurrentScreen();
    Context ctx{device,
                {screen.GameViewport(), screen.CanvasScale(), static_cast<float>(screen.height)},
                viewportClip};
    ctx.cover = cover;
    const UiNode root = CanvasNode();
    for (const Canvas* c : sorted_) DrawNode(*c->gameObject(), root, ctx, 1);
}

// The first pass over the components gathers alpha, tint and clip, the second draws, so the order
// of components on an object does not decide whether a group or button affects its graphics.
// Children come last and lie on top.
void UiSystem::DrawNode(const GameObject& obj, const UiNode& node, Context& ctx, float alpha) {
    const Graphic* savedTarget = ctx.tintTarget;
    const glm::vec4 savedTint = ctx.tint;
    const ClipRect savedClip = ctx.clip;
    bool clipped = false;
    for (const auto& comp : obj.Components()) {
        Behaviour* b = comp.get();
        if (!b->enabled()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(b)) {
            alpha *= group->alpha;
        } else if (auto* button = dynamic_cast<Button*>(b)) {
            // The target may sit deeper in the subtree, so the tint travels down in the context
            // until a nearer button replaces it.
            ctx.tintTarget = button->Target();
            ctx.tint = !Clickable(button)        ? button->disabledColor
                       : button->IsPressedLook() ? button->pressedColor
                                                 : glm::vec4(1);
        } else if (dynamic_cast<ScrollView*>(b) && !clipped) {
            const DrawQuad q = ctx.draw.Quad(node.xf, node.rect);
            const ClipRect box{static_cast<int>(std::floor(q.centre.x - q.size.x * 0.5f)),
                               static_cast<int>(std::floor(q.centre.y - q.size.y * 0.5f)),
                               static_cast<int>(std::ceil(q.size.x)),
                               static_cast<int>(std::ceil(q.size.y))};
            // Intersecting with the inherited clip keeps a nested view inside the outer one.
            ctx.clip = Intersect(ctx.clip, box);
            clipped = true;
        }
    }
    // An invisible subtree is skipped before its elements are numbered, in the probe and in the
    // drawing pass alike, so the indices still agree.
    if (alpha > 0) {
        for (const auto& comp : obj.Components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->enabled()) continue;
            glm::vec4 tint = g == ctx.tintTarget ? ctx.tint : glm::vec4(1);
            tint.a *= alpha;
            const int index = ctx.next++;
            if (!ctx.probing) {
                // Without a cover the limit is -1 and every element passes.
                if (index >= ctx.cover) g->DrawUi(ctx.device, ctx.draw, node, tint);
            } else if (!clipped && SameClip(ctx.clip, ctx.viewport) &&
                       g->Covers(ctx.device, ctx.draw, node, tint, ctx.viewport)) {
                // Later covers overwrite earlier ones, so the last one in drawing order remains.
                ctx.cover = index;
            }
        }
        // Set after the object's own graphics, which are therefore drawn under the outer clip;
        // only the children get the narrower one, and the outer clip is put back after them.
        if (clipped && !ctx.probing) ctx.device.SetClip(&ctx.clip);
        for (const GameObject* child : obj.Children())
            if (child->activeInHierarchy()) DrawNode(*child, ChildNode(*child, node), ctx, alpha);
        if (clipped && !ctx.probing) ctx.device.SetClip(&savedClip);
    }
    ctx.tintTarget = savedTarget;
    ctx.tint = savedTint;
    ctx.clip = savedClip;
}

// ---- pointer ----

Graphic* UiSystem::HitNode(const GameObject& obj, const UiNode& node, glm::vec2 point) {
    bool inside = false, insideKnown = false;
    for (const auto& comp : obj.Components()) {
        Behaviour* b = comp.get();
        if (!b->enabled()) continue;
        // Such a group takes its whole subtree out of hit testing, not just its own object.
        if (auto* group = dynamic_cast<CanvasGroup*>(b); group && !group->blocksRaycasts)
            return nullptr;
        if (dynamic_cast<ScrollView*>(b)) {
            // What the view clips away cannot be hit.
            inside = Inside(node, point);
            insideKnown = true;
            if (!inside) return nullptr;
        }
    }
    const auto& children = obj.Children();
    // Children are tried last to first and before the object's own graphics, the reverse of
    // drawing. They may be hit outside this object's rect unless it holds a scroll view.
    for (size_t i = children.size(); i-- > 0;) {
        const GameObject* child = children[i];
        if (!child->activeInHierarchy()) continue;
        if (Graphic* hit = HitNode(*child, ChildNode(*child, node), point)) return hit;
    }
    const auto& comps = obj.Components();
    for (size_t i = comps.size(); i-- > 0;) {
        auto* g = dynamic_cast<Graphic*>(comps[i].get());
        if (!g || !g->enabled() || !g->raycastTarget) continue;
        if (!insideKnown) {
            inside = Inside(node, point);
            insideKnown = true;
        }
        if (inside) return g;
    }
    return nullptr;
}

Graphic* UiSystem::Raycast(glm::vec2 screen) {
    // Sorting anew drops canvases removed since the last call, whose raw pointers sorted_ may
    // still hold.
    SortCanvases();
    const glm::vec2 point = ScreenToCanvas(screen);
    const UiNode root = CanvasNode();
    for (size_t i = sorted_.size(); i-- > 0;)
        if (Graphic* hit = HitNode(*sorted_[i]->gameObject(), root, point)) return hit;
    return nullptr;
}

// The nearest enabled button wins even when it is not interactable, so a press on it does not fall
// through to a button further up.
Button* UiSystem::ButtonFor(Graphic* hit) const {
    for (const GameObject* g = hit ? hit->gameObject() : nullptr; g; g = g->Parent())
        if (Button* b = g->GetComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}

ScrollView* UiSystem::ScrollFor(Graphic* hit) const {
    for (const GameObject* g = hit ? hit->gameObject() : nullptr; g; g = g->Parent())
        if (ScrollView* s = g->GetComponent<ScrollView>(); s && s->enabled()) return s;
    return nullptr;
}

void UiSystem::ProcessPointer() {
    const Input& in = Engine::Current().Get<Input>();
    const glm::vec2 pos = in.PointerPosition();
    const float dt = Time::unscaledDeltaTime();
    const float scale = CurrentScreen().CanvasScale();

    // Press is handled before release, so a tap that starts and ends within one frame still
    // clicks.
    if (in.PointerPressed()) {
        SetLook(pressed_.Get(), false);
        Graphic* hit = Raycast(pos);
        Button* b = ButtonFor(hit);
        // A button that cannot be clicked is not kept, but the scroll view is still looked up, so
        // a drag can begin on it.
        pressed_ = Clickable(b) ? b : nullptr;
        scroll_ = ScrollFor(hit);
        if (ScrollView* s = scroll_.Get()) s->motion.value.velocity = 0;  // a touch catches a glide
        pressAt_ = lastAt_ = pos;
        dragging_ = false;
    }
    if (in.PointerHeld() && !in.PointerReleased()) {
        if (ScrollView* s = scroll_.Get()) {
            // The travel is measured in canvas units: at a scale of 2 the pointer must move more
            // than 24 window pixels.
            if (!dragging_ && glm::length(pos - pressAt_) / scale > kDragThreshold) {
                dragging_ = true;
                s->BeginDrag();
                SetLook(pressed_.Get(), false);
                pressed_.Reset();  // a scroll is not a click
            }
            // The content follows the finger from the press on, so the
            // threshold travel is not lost.
            if (dragging_) {
                s->Drag((pos.y - lastAt_.y) / scale, dt);
                lastAt_ = pos;
            }
        }
        // Sliding off the button only lifts its pressed look; pressed_ stays, so sliding back on
        // restores it and a release there still clicks.
        if (Button* b = pressed_.Get()) SetLook(b, Clickable(b) && ButtonFor(Raycast(pos)) == b);
    }
    if (in.PointerReleased()) {
        Button* b = pressed_.Get();
        SetLook(b, false);
        const bool click = b && !dragging_ && Clickable(b) && ButtonFor(Raycast(pos)) == b;
        if (ScrollView* s = scroll_.Get(); s && dragging_) s->EndDrag();
        pressed_.Reset();
        scroll_.Reset();
        dragging_ = false;
        // The click comes after the press state is cleared, so whatever it runs finds no press in
        // progress.
        if (click) b->Click();
    }
    if (in.WheelNotches() != 0)
        if (ScrollView* s = ScrollFor(Raycast(in.WheelPosition())); s && !s->Dragging())
            s->Wheel(in.WheelNotches());
    // The time is unscaled, so a glide goes on at its usual pace while game time is slowed or
    // stopped.
    for (ScrollView* s : scrolls_) s->Tick(dt);
}

}  // namespace pg
