#include "levelplay/TextStandIn.h"

namespace pg {

void TextStandIn::OnEnable() {
    self.value = GetComponent<Text>();
    Copy();
}

void TextStandIn::OnDisable() {
    if (Text* s = shown.Get()) s->look.value.rgba.a = 1;
}

void TextStandIn::Update() {
    Copy();
}

void TextStandIn::Copy() {
    Text* mine = self.value.Get();
    Text* s = shown.Get();
    // Every frame: when this wakes with its scene, the label may not be
    // reachable yet.
    if (s) s->look.value.rgba.a = 0;
    if (!mine) return;
    const bool on = s && s->gameObject()->activeInHierarchy();
    mine->look.value.rgba.a = on ? 1.0f : 0.0f;
    if (on && mine->text != s->text) mine->text = s->text;
}

}  // namespace pg
