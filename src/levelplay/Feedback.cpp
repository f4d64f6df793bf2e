#include "levelplay/Feedback.h"

#include <algorithm>
#include <charconv>

#include "gamebase/FXSound.h"
#include "levelplay/PlayState.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace pg {
namespace {

// The feedback in play, stored by the running engine.
Ref<Feedback>& current() {
    return Engine::Current().Get<PlayState>().feedback;
}

}  // namespace

void Feedback::OnLoaded() {
    // Read now, so the first kill of a level does not read a file.
    AudioSystem& audio = Engine::Current().Get<AudioSystem>();
    audio.Clip(scoreSting);
    audio.Clip(shieldSound);
}

void Feedback::OnEnable() {
    current() = this;
}

void Feedback::OnDisable() {
    if (current().Get() == this) current() = nullptr;
}

void Feedback::Start() {
    // The popups are the Text children, reused in turn; a burst of more
    // kills than there are slots takes over the oldest.
    std::vector<Slot>& list = slots.value;
    list.clear();
    for (GameObject* child : gameObject()->Children()) {
        Text* text = child->GetComponent<Text>();
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (!text || !rect) continue;
        list.push_back({text, rect, text->color.a});
        child->SetActive(false);
    }
    if (GameObject* burst = shieldBurst.Get()) Engine::Current().pool.Prewarm(burst, 2);
    lastSting.value = -1e9;
}

void Feedback::Update() {
    const float dt = Time::deltaTime();
    const float life = std::max(0.05f, popupSeconds);
    // A paused level shows its panel, not points frozen over it.
    const bool paused = Time::timeScale() == 0;
    for (Slot& s : slots.value) {
        if (!s.live) continue;
        s.age += dt;
        const float f = s.age / life;
        if (f >= 1 || paused) {
            s.live = false;
            s.text->gameObject()->SetActive(false);
            continue;
        }
        // Eases up and out; a quick swell at the start draws the eye to it.
        const float rise = 1 - (1 - f) * (1 - f);
        s.rect->anchoredPosition = s.from + glm::vec2(0, popupRise * rise);
        s.rect->extraScale.value = f < 0.15f ? 1.35f - f / 0.15f * 0.35f : 1.0f;
        s.text->color.a = s.alpha * (f < 0.6f ? 1.0f : 1 - (f - 0.6f) / 0.4f);
    }
}

int Feedback::LivePopups() const {
    return static_cast<int>(std::count_if(slots.value.begin(), slots.value.end(),
                                          [](const Slot& s) { return s.live; }));
}

void Feedback::ScorePopup(glm::vec3 world, int points) {
    if (Feedback* f = current().Get(); f && f->isActiveAndEnabled()) f->Show(world, points);
}

void Feedback::ShieldBurst(glm::vec3 world) {
    if (Feedback* f = current().Get(); f && f->isActiveAndEnabled()) f->Burst(world);
}

void Feedback::Show(glm::vec3 world, int points) {
    std::vector<Slot>& list = slots.value;
    const Camera* camera = Camera::main();
    if (list.empty() || !camera || points <= 0) return;
    Slot& s = list[next.value++ % list.size()];
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // The popups hang from the bottom-left of the rect this object fills
    // (its parent's), so they draw where they belong in the HUD's order.
    glm::vec2 origin{0, 0};
    if (const GameObject* parent = gameObject()->Parent())
        if (const auto* rt = parent->GetComponent<RectTransform>()) origin = rt->CanvasRect().min;
    s.from = Engine::Current().Get<UiSystem>().ScreenToCanvas({screen.x, screen.y}) - origin;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, points).ptr;
    s.text->text.assign(digits, end);
    s.text->color.a = s.alpha;
    s.rect->anchoredPosition = s.from;
    s.rect->extraScale.value = 1.35f;
    s.age = 0;
    s.live = true;
    s.text->gameObject()->SetActive(true);

    const double now = Engine::Current().time.unscaledTime;
    if (now - lastSting.value >= stingGap) {
        lastSting.value = now;
        FXSound::PlayOnce(scoreSting);
    }
}

void Feedback::Burst(glm::vec3 world) {
    if (GameObject* burst = shieldBurst.Get()) Spawn(burst, {world.x, world.y, -3});
    FXSound::PlayOnce(shieldSound);
}

}  // namespace pg
