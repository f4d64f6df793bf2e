#include "platform/core/Routine.h"

#include <array>
#include <new>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pg {
namespace {

// Size classes of 64, 128, ... 4096 bytes; larger frames use the heap.
constexpr size_t kClasses = 7;
// Frames are made a block of this many bytes at a time (8 of the largest,
// 512 of the smallest) and handed back to the heap only when their thread ends.
constexpr size_t kBlockBytes = 32 * 1024;

// A thread's frames: a routine is made, resumed and ended on the thread of
// its engine, so the store needs no lock. Routines end before their thread
// does (an engine ends its routines as it goes, on its own thread), so the
// store may go with the thread.
struct FrameStore {
    FrameStore();
    ~FrameStore() {
        for (void* block : blocks) ::operator delete(block);
    }
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;
    void AddBlock(size_t c);

    std::array<std::vector<void*>, kClasses> free;
    std::vector<void*> blocks;  // every block's start
};

void FrameStore::AddBlock(size_t c) {
    const size_t frame = size_t{64} << c;
    auto* block = static_cast<std::byte*>(::operator new(kBlockBytes));
    blocks.push_back(block);
    for (size_t i = kBlockBytes / frame; i-- > 0;) free[c].push_back(block + i * frame);
}

// One block of each class from the start (224 KB), so the first routines of
// a kind in play do not reach the heap either.
FrameStore::FrameStore() {
    blocks.reserve(64);
    for (size_t c = 0; c < kClasses; ++c) {
        free[c].reserve(1024);
        AddBlock(c);
    }
}

FrameStore& Frames() {
    thread_local FrameStore store;
    return store;
}

size_t ClassOf(size_t size) {
    size_t c = 0, cap = 64;
    while (cap < size && c < kClasses) {
        cap <<= 1;
        ++c;
    }
    return c;
}

}  // namespace

void* AllocateRoutineFrame(size_t size) {
    const size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    FrameStore& store = Frames();
    auto& list = store.free[c];
    // A block of frames at once: a crowd of new routines reaches the heap
    // once, not once each.
    if (list.empty()) store.AddBlock(c);
    void* p = list.back();
    list.pop_back();
    return p;
}

void FreeRoutineFrame(void* p, size_t size) {
    const size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    Frames().free[c].push_back(p);
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // The parent may destroy this frame as it goes on, so nothing of it is
    // touched after the resume.
    promise_type& p = h.promise();
    if (p.parent && p.resumesParent) p.parent.resume();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& p = child.promise();
    p.parent = parent;
    p.root = parent.promise().root;
    p.resumesParent = false;
    child.resume();
    if (child.done()) return false;
    p.resumesParent = true;
    return true;
}

void Routine::promise_type::unhandled_exception() noexcept {
    DeviceLog().error("a routine ended with an exception");
}

void RecordWait(Routine::promise_type& root, co::coroutine_handle<> leaf, WaitKind kind,
                double value) {
    root.leaf = leaf;
    root.wait = kind;
    const Engine& e = Engine::Current();
    switch (kind) {
        case WaitKind::GameTime:
            root.wake = e.time.time + value;
            break;
        case WaitKind::RealTime:
            root.wake = e.time.unscaledTime + value;
            break;
        default:
            root.wake = 0;
            break;
    }
    root.frame = e.PassCount(kind);
}

}  // namespace pg
