#include "support/AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {
// Each thread counts and traces its own: a game's frames are counted alone,
// however many games other threads play meanwhile.
thread_local int64_t allocations = 0;
thread_local bool tracing = false;
thread_local bool inTrace = false;

__attribute__((noinline)) void Trace(std::size_t n) {
    if (inTrace) return;
    inTrace = true;
    void* frames[24];
    const int count = backtrace(frames, 24);
    char head[64];
    const int len = __builtin_snprintf(head, sizeof head, "-- allocation of %zu bytes\n", n);
    if (len > 0) (void)!write(STDERR_FILENO, head, static_cast<std::size_t>(len));
    // Skip this function and the operator itself.
    backtrace_symbols_fd(frames + 2, count > 2 ? count - 2 : 0, STDERR_FILENO);
    inTrace = false;
}

void* Allocate(std::size_t n) {
    ++allocations;
    if (tracing) Trace(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t align) {
    ++allocations;
    if (tracing) Trace(n);
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a + (n == 0 ? a : 0))) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace pg {
int64_t HeapAllocations() {
    return allocations;
}

void TraceAllocations(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates; do it now.
        void* frame[1];
        backtrace(frame, 1);
    }
    tracing = on;
}
}  // namespace pg

// GCC pairs the replaced operators with malloc/free by name and warns; they
// are a matched pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Every form is replaced, so whatever form allocates (the standard library
// uses the no-throw one for temporary buffers), the matching release is ours.
void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
