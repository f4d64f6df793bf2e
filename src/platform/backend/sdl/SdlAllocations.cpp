/*
 * Puts thin counting wrappers around the C allocator and installs them as SDL's memory functions.
 * Each request adds one to a shared counter, and frees are not counted, so the total only grows
 * and says nothing of memory in use.
 */
#include "platform/backend/sdl/SdlAllocations.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>

namespace pg {
namespace {

// SDL may allocate from several threads, so the count is atomic. It orders no other data, so
// relaxed access is enough.
std::atomic<int64_t> count{0};

void* Malloc(size_t n) {
    count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void* Calloc(size_t n, size_t size) {
    count.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(n, size);
}
// Counts as one request even when the block grows in place.
void* Realloc(void* p, size_t n) {
    count.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(p, n);
}
void Free(void* p) {
    std::free(p);
}

}  // namespace

bool CountSdlAllocations() {
    // Swapping allocators under live SDL memory would free it with the wrong one.
    if (SDL_GetNumAllocations() > 0) return false;
    return SDL_SetMemoryFunctions(&Malloc, &Calloc, &Realloc, &Free) == 0;
}

int64_t SdlAllocations() {
    return count.load(std::memory_order_relaxed);
}

}  // namespace pg
