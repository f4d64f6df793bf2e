#pragma once
// Writes to HUD labels. A label is rewritten only when its words change, and
// short words stay in the string's own buffer, so a per-frame write of the
// same number costs neither a texture nor a heap allocation.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace pg::Hud {

inline void SetText(Text* label, std::string_view words) {
    if (label && label->text != words) label->text.assign(words);
}

// prefix + n + suffix, e.g. "POWER " 3 "/12".
inline void SetNumber(Text* label, int n, std::string_view prefix = {},
                      std::string_view suffix = {}) {
    if (!label) return;
    char buf[64];
    char* p = buf;
    const size_t room = sizeof(buf) - 12;  // digits and sign of any int
    const size_t pre = prefix.size() < room ? prefix.size() : room;
    p = std::copy_n(prefix.data(), pre, p);
    p = std::to_chars(p, buf + sizeof(buf), n).ptr;
    const size_t suf = std::min<size_t>(suffix.size(), static_cast<size_t>(buf + sizeof(buf) - p));
    p = std::copy_n(suffix.data(), suf, p);
    SetText(label, std::string_view(buf, static_cast<size_t>(p - buf)));
}

inline void Show(Text* label, bool on) {
    if (label && label->gameObject()) label->gameObject()->SetActive(on);
}

}  // namespace pg::Hud
