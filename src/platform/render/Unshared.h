#pragma once
// Wrappers for a component's private runtime state (caches, registrations,
// code-added listeners) so the generated copy of a behaviour gives a fresh
// instance without each behaviour writing its own copy operations.
#include <cstdint>
#include <utility>

namespace pg {

// A copy starts from the default; an assignment (pool reuse) keeps the
// instance's own value, so it can reuse or release what it holds.
template <class T>
struct Unshared {
    T value{};
    Unshared() = default;
    Unshared(const Unshared&) {}
    Unshared& operator=(const Unshared&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

// Both a copy and an assignment start from the default.
template <class T>
struct ResetOnCopy {
    T value{};
    ResetOnCopy() = default;
    ResetOnCopy(const ResetOnCopy&) {}
    ResetOnCopy& operator=(const ResetOnCopy&) {
        value = T{};
        return *this;
    }
};

// Where the Renderer keeps a drawable: its place in a list and the order it
// was enabled in (which breaks ties in drawing order).
struct DrawRegistration {
    int index = -1;
    uint64_t sequence = 0;
};

}  // namespace pg
