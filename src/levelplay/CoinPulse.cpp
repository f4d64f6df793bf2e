#include "levelplay/CoinPulse.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pg {

void CoinPulse::OnEnable() {
    icon.value = GetComponent<Image>();
    rect.value = GetComponent<RectTransform>();
    // Room for any count, so noting a change never reaches the heap.
    seen.value.reserve(24);
    seen.value = count ? count->text : std::string();
    left.value = 0;
    if (Image* i = icon.value.Get()) i->look.value.rgba.a = 0;
}

void CoinPulse::Update() {
    const Text* label = count.Get();
    if (label && label->text != seen.value) {
        seen.value = label->text;
        left.value = std::max(0.01f, seconds);
    }
    // Real time: the count also moves on the end panels, with play paused.
    left.value = std::max(0.0f, left.value - Time::unscaledDeltaTime());
    const float f = left.value / std::max(0.01f, seconds);
    if (Image* i = icon.value.Get()) i->look.value.rgba.a = f > 0 ? std::min(1.0f, 2 * f) : 0;
    if (RectTransform* r = rect.value.Get()) r->extraScale.value = 1 + (swell - 1) * f * f;
}

}  // namespace pg
