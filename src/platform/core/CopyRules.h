#pragma once
// Wrappers for a component's private runtime state; Behaviour.h states the
// rule they serve.
#include <cstdint>

namespace pg {

// A copy starts from the default; an assignment (pool reuse) keeps the
// instance's own value, so it can reuse or release what it holds (a cache,
// a registration with a system).
template <class T>
struct Unshared {
    T value{};
    Unshared() = default;
    Unshared(const Unshared&) {}
    Unshared& operator=(const Unshared&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

// Both a copy and an assignment start from the default (listeners added by
// code, motion under way).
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

// A count a copy starts at zero and an assignment moves on by one, so code
// that loops over callbacks can tell that one of them reset the instance
// under it (a pool reuse, or a jump the owner counts itself).
struct Epoch {
    uint32_t value = 0;
    Epoch() = default;
    Epoch(const Epoch&) {}
    Epoch& operator=(const Epoch&) {
        ++value;
        return *this;
    }
};

}  // namespace pg
