/*
 * Shows a card with a short message and removes it by a countdown. Show fills the label and sets
 * the time left, Update counts it down and shrinks the card to normal size, and Hide ends it early
 * or on time. A time left of zero means idle.
 */
#include "gamebase/Notice.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pg {

namespace {

constexpr float kPopSeconds = 0.15f;
constexpr float kPopScale = 1.3f;

}  // namespace

std::string Notice::Count(int n) {
    return std::to_string(n);
}

std::string Notice::Fill(const std::string& words, int amount) {
    const size_t at = words.find("{}");
    if (at == std::string::npos) return words;
    return words.substr(0, at) + Count(amount) + words.substr(at + 2);
}

void Notice::Start() {
    // A Show made before Start has already set the time left, so its card stays up.
    if (left.value <= 0 && card) card->SetActive(false);
}

bool Notice::Showing() const {
    return card && card->activeSelf();
}

void Notice::Show(const std::string& words, int amount) {
    if (Text* t = label.Get()) t->text = Fill(words, amount);
    left.value = std::max(0.1f, seconds);
    if (card) card->SetActive(true);
}

void Notice::Hide() {
    left.value = 0;
    if (card) card->SetActive(false);
}

void Notice::Update() {
    if (left.value <= 0) return;
    // Real time: a notice over a held game still goes away.
    left.value -= Time::unscaledDeltaTime();
    if (left.value <= 0) {
        Hide();
        return;
    }
    const float shown = std::max(0.1f, seconds) - left.value;
    // Falls from 1 to 0 over the first 0.15 seconds: at 0.075 it is 0.5, a scale of 1.15.
    const float pop = std::clamp(1 - shown / kPopSeconds, 0.0f, 1.0f);
    if (RectTransform* rt = card ? card->GetComponent<RectTransform>() : nullptr)
        rt->extraScale.value = 1 + (kPopScale - 1) * pop;
}

}  // namespace pg
