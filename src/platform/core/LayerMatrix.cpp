/*
 * Keeps one 32-bit mask per layer, with a bit for each layer it meets. SetMeet writes both sides
 * of a pair, so the order in which two layers are asked about makes no difference.
 */
#include "platform/core/LayerMatrix.h"

#include <algorithm>

namespace pg {

int LayerMatrix::IndexOf(std::string_view name) const {
    if (name.empty()) return 0;
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

int LayerMatrix::Add(std::string name) {
    if (name.empty() || IndexOf(name) >= 0 || names_.size() >= kMaxLayers) return -1;
    const auto index = static_cast<int>(names_.size());
    names_.push_back(std::move(name));
    // Layer 0's mask has all bits set from the start, so its side needs no change.
    masks_[static_cast<size_t>(index)] = 1u;  // the default layer
    return index;
}

void LayerMatrix::ClearMeetings() {
    for (size_t i = 1; i < names_.size(); ++i) masks_[i] = 1u;
}

void LayerMatrix::SetMeet(int a, int b) {
    masks_[static_cast<size_t>(a)] |= 1u << b;
    masks_[static_cast<size_t>(b)] |= 1u << a;
}

}  // namespace pg
