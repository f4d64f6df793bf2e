/*
 * Turns drags, wheel notches and a decaying glide into one number, verticalNormalizedPosition, and
 * places the content from it. Drag, Wheel and Tick change that number by a distance divided by the
 * scroll range, then let ApplyToContent shift the content. BeginDrag and EndDrag set the flag that
 * keeps Tick from gliding under a held finger. The rects are worked out afresh on each call, so
 * content may change size in between.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pg {
namespace {

// The content's parent rect (the view) and its own rect, in the parent's space.
bool Rects(const ScrollView& sv, UiRect& view, UiRect& content) {
    RectTransform* c = sv.content.Get();
    if (!c || !c->gameObject()->Parent()) return false;
    const UiNode parent = ResolveNode(*c->gameObject()->Parent());
    view = parent.rect;
    const UiRect local = c->LocalRect(view.size());
    const glm::vec2 pivot = c->PivotInParent(view);
    content = {pivot + local.min, pivot + local.max};
    return true;
}

}  // namespace

void ScrollView::OnEnable() {
    Engine::Current().Get<UiSystem>().Add(this);
}

void ScrollView::OnDisable() {
    Engine::Current().Get<UiSystem>().Remove(this);
    // Forgets any glide or drag, so a view enabled again starts at rest.
    motion.value = {};
}

float ScrollView::ScrollRange() const {
    UiRect view, rect;
    if (!Rects(*this, view, rect)) return 0;
    return std::max(0.0f, rect.size().y - view.size().y);
}

void ScrollView::ApplyToContent() {
    verticalNormalizedPosition = std::clamp(verticalNormalizedPosition, 0.0f, 1.0f);
    UiRect view, rect;
    if (!Rects(*this, view, rect)) return;
    const float range = std::max(0.0f, rect.size().y - view.size().y);
    // Content that fits stays at the top.
    const float bottom =
        range > 0 ? view.min.y - verticalNormalizedPosition * range : view.max.y - rect.size().y;
    // Adding the difference between the wanted and the present bottom works for any anchors and
    // pivot, and a repeated call moves nothing. With a view from 0 to 400 and content 1000 high,
    // position 1 puts the bottom at -600 and position 0 puts it at 0.
    content->anchoredPosition.y += bottom - rect.min.y;
}

void ScrollView::BeginDrag() {
    motion.value.dragging = true;
    motion.value.velocity = 0;
}

void ScrollView::Drag(float deltaY, float dt) {
    const float range = ScrollRange();
    if (range > 0) {
        verticalNormalizedPosition =
            std::clamp(verticalNormalizedPosition - deltaY / range, 0.0f, 1.0f);
    }
    if (dt > 0) {
        // Smoothed so one jerky frame does not decide the throw.
        const float k = std::min(1.0f, dt * 10);
        // At a dt of 0.02 this closes a fifth of the gap to the new speed; from 0.1 up it takes
        // the new speed whole.
        motion.value.velocity += (deltaY / dt - motion.value.velocity) * k;
    }
    ApplyToContent();
}

void ScrollView::Wheel(float notches) {
    motion.value.velocity = 0;
    const float range = ScrollRange();
    if (range <= 0) return;
    verticalNormalizedPosition =
        std::clamp(verticalNormalizedPosition + notches * kWheelStep / range, 0.0f, 1.0f);
    ApplyToContent();
}

void ScrollView::EndDrag() {
    motion.value.dragging = false;
    if (!inertia) motion.value.velocity = 0;
}

void ScrollView::Tick(float dt) {
    Motion& m = motion.value;
    if (!m.dragging && m.velocity != 0 && dt > 0) {
        const float range = ScrollRange();
        if (range <= 0 || !inertia) {
            m.velocity = 0;
        } else {
            const float before = verticalNormalizedPosition;
            verticalNormalizedPosition = std::clamp(before - m.velocity * dt / range, 0.0f, 1.0f);
            // Stops dead at either end.
            const bool atEnd = (verticalNormalizedPosition <= 0 && m.velocity > 0) ||
                               (verticalNormalizedPosition >= 1 && m.velocity < 0);
            // The power of dt makes the decay independent of frame rate: two ticks of half a
            // second leave the same share as one of a second.
            m.velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            if (atEnd || std::abs(m.velocity) < 1) m.velocity = 0;
        }
    }
    ApplyToContent();
}

}  // namespace pg
