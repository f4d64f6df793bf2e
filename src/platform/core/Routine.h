#pragma once
// Timed routines as C++20 coroutines. A routine belongs to the behaviour that
// started it and ends when that behaviour's object is deactivated, recycled or
// destroyed. Waits: co_await WaitForSeconds{s}, WaitForSecondsRealtime{s},
// NextFrame{}, WaitForFixedUpdate{}, WaitForEndOfFrame{}, or another Routine.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/core/Coroutine.h"

namespace pg {

class Behaviour;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};

enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime, FixedStep, EndOfFrame };

// Coroutine frames come from size-class free lists, so starting a routine in
// steady play does not reach the heap.
void* AllocateRoutineFrame(size_t size);
void FreeRoutineFrame(void* p, size_t size);

class Routine {
  public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    // The hand-offs between a routine and the one it waits for are plain
    // calls, not transfers: those compile to tail calls, which older
    // browsers' WebAssembly cannot make. A chain is as deep as routines
    // nest, a handful.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    template <WaitKind K>
    struct WaitAwaiter {
        promise_type* self;
        double value;
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        // Runs the child until it first waits; false (the parent goes on at
        // once) when it has already finished.
        bool await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        // Set on the outermost routine: the scheduler's record of it.
        promise_type* root = nullptr;
        co::coroutine_handle<> parent;
        // The parent waits for this routine to finish and is resumed by it.
        bool resumesParent = false;
        // Root-only bookkeeping.
        Behaviour* owner = nullptr;
        co::coroutine_handle<> leaf;
        WaitKind wait = WaitKind::None;
        double wake = 0;
        uint64_t frame = 0;
        uint32_t id = 0;
        bool running = false;
        bool cancelled = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter<WaitKind::GameTime> await_transform(WaitForSeconds w) {
            return {this, w.seconds};
        }
        WaitAwaiter<WaitKind::RealTime> await_transform(WaitForSecondsRealtime w) {
            return {this, w.seconds};
        }
        WaitAwaiter<WaitKind::Frame> await_transform(NextFrame) { return {this, 0}; }
        WaitAwaiter<WaitKind::FixedStep> await_transform(WaitForFixedUpdate) { return {this, 0}; }
        WaitAwaiter<WaitKind::EndOfFrame> await_transform(WaitForEndOfFrame) { return {this, 0}; }
        ChildAwaiter await_transform(Routine&& child) { return {child.handle_}; }
        ChildAwaiter await_transform(Routine& child) { return {child.handle_}; }

        static void* operator new(size_t size) { return AllocateRoutineFrame(size); }
        static void operator delete(void* p, size_t size) { FreeRoutineFrame(p, size); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// Identifies a started routine, so it can be stopped; stale ids are ignored.
struct RoutineId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// Records the wait of the outermost routine; defined in Routine.cpp with the
// scheduler's clock.
void RecordWait(Routine::promise_type& root, co::coroutine_handle<> leaf, WaitKind kind,
                double value);

template <WaitKind K>
void Routine::WaitAwaiter<K>::await_suspend(Handle h) noexcept {
    RecordWait(*self->root, h, K, value);
}

}  // namespace pg
