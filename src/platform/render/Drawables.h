#pragma once
// Where the Renderer and the UI keep their drawables.
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace pg {

// Where the Renderer keeps a drawable: its place in a list and the order it
// was enabled in (which breaks ties in drawing order).
struct DrawRegistration {
    int index = -1;
    uint64_t sequence = 0;
};

// Adds a drawable (anything with an Unshared<DrawRegistration> registration)
// to a list, once; removal swaps the last one in, so both are O(1).
// A tint laid over a drawable's colour by something that only decorates
// (a cosmetic stand-in hiding the sprite it replaces, a strip drawn
// fainter). It is never a field, so play and recordings never see it.
struct LookTint {
    glm::vec4 rgba{1, 1, 1, 1};
};

template <class T>
void AddDrawable(std::vector<T*>& list, T* item, uint64_t& sequence) {
    auto& reg = item->registration.value;
    if (reg.index >= 0) return;
    reg.index = static_cast<int>(list.size());
    reg.sequence = sequence++;
    list.push_back(item);
}

template <class T>
void RemoveDrawable(std::vector<T*>& list, T* item) {
    auto& reg = item->registration.value;
    const int i = reg.index;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != item) return;
    list[static_cast<size_t>(i)] = list.back();
    list[static_cast<size_t>(i)]->registration.value.index = i;
    list.pop_back();
    reg.index = -1;
}

}  // namespace pg
