/*
 * Runs behaviours' coroutines and delayed calls from two lists kept in starting order. Each pass
 * walks a list by index up to the size it had at the start, because the code it runs may add or
 * cancel entries. Cancelling therefore only empties a slot or marks it dead, and the compaction
 * steps shrink the lists later. The owners' routineCount_ and invokeCount_ follow the lists, so an
 * owner must have its entries stopped before it is freed.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace pg {

Scheduler::Scheduler(const TimeState& time) : time_(time) {
    // Room for a busy level's routines and delayed calls, so play does not
    // grow the lists.
    routines_.reserve(1024);
    invokes_.reserve(256);
}

// Leaves the owners' counts alone, as the owners may already be gone.
void Scheduler::DestroyAll() {
    for (auto* r : routines_)
        if (r) Routine::Handle::from_promise(*r).destroy();
    routines_.clear();
}

// Shrinks both lists, so it must not be called from inside a pass, whose loop still holds an index
// and the old size.
void Scheduler::Compact() {
    CompactRoutines();
    DropDeadInvokes();
}

// ---- routines ----

uint64_t Scheduler::PassCount(WaitKind kind) const {
    switch (kind) {
        case WaitKind::FixedStep:
            return fixedPass_;
        case WaitKind::EndOfFrame:
            return endPass_;
        default:
            return time_.frameCount;
    }
}

// The list owns the coroutine frame from here on. A routine that finishes in its first run stays
// listed until the next compaction.
RoutineId Scheduler::StartRoutine(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Routine::promise_type& p = h.promise();
    p.root = &p;
    p.owner = owner;
    p.leaf = h;
    p.id = nextRoutineId_++;
    // Id 0 means no routine, so the counter skips it when it wraps.
    if (nextRoutineId_ == 0) nextRoutineId_ = 1;
    routines_.push_back(&p);
    ++owner->routineCount_;
    const RoutineId id{p.id};
    ResumeOne(&p);
    return id;
}

// Resumes the innermost waiting coroutine, not the root; a child that ends hands control to its
// parent within the same resume. The wait is cleared beforehand because the routine records its
// next one while it runs. r stays valid throughout, since a running routine is never destroyed.
void Scheduler::ResumeOne(Routine::promise_type* r) {
    r->running = true;
    r->wait = WaitKind::None;
    ++resumeDepth_;
    r->leaf.resume();
    --resumeDepth_;
    r->running = false;
    if (r->cancelled || Routine::Handle::from_promise(*r).done()) routinesDirty_ = true;
}

void Scheduler::ResumeRoutines(WaitKind kind) {
    if (kind == WaitKind::FixedStep) ++fixedPass_;
    if (kind == WaitKind::EndOfFrame) ++endPass_;
    // Routines started by those resumed here wait for the next pass.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::promise_type* r = routines_[i];
        if (!r || r->running || r->cancelled || Routine::Handle::from_promise(*r).done()) continue;
        bool due = false;
        switch (kind) {
            case WaitKind::FixedStep:
                // The pass counter went up before the loop. A wait recorded during pass 5 holds 5,
                // fails 5 < 5 now and comes due in pass 6.
                due = r->wait == WaitKind::FixedStep && r->frame < fixedPass_;
                break;
            case WaitKind::EndOfFrame:
                due = r->wait == WaitKind::EndOfFrame && r->frame < endPass_;
                break;
            default:
                // Even a wait of 0 seconds lasts until a later frame: one begun in frame 10
                // resumes in frame 11 at the earliest.
                if (r->frame >= time_.frameCount) break;
                if (r->wait == WaitKind::Frame) due = true;
                // A little tolerance so sums of frame deltas meet the wake time.
                if (r->wait == WaitKind::GameTime) due = time_.time + 1e-6 >= r->wake;
                if (r->wait == WaitKind::RealTime) due = time_.unscaledTime + 1e-6 >= r->wake;
                break;
        }
        if (due) ResumeOne(r);
    }
    // At a greater depth an outer pass may still be walking the list.
    if (routinesDirty_ && resumeDepth_ == 0) CompactRoutines();
}

void Scheduler::CancelRoutine(size_t index) {
    Routine::promise_type* r = routines_[index];
    if (!r) return;
    // A routine cannot be destroyed from inside itself: it ends when it
    // next comes back to the scheduler.
    if (r->running) {
        r->cancelled = true;
        routinesDirty_ = true;
        return;
    }
    // Count and slot are settled before the destroy, which runs the destructors of the routine's
    // locals; these may call back into the scheduler and must not find this entry.
    --r->owner->routineCount_;
    routines_[index] = nullptr;
    routinesDirty_ = true;
    Routine::Handle::from_promise(*r).destroy();
}

void Scheduler::CompactRoutines() {
    // Reset first, so a cancel made by a destructor run below sets it again.
    routinesDirty_ = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        Routine::promise_type* r = routines_[i];
        if (r && !r->running && (r->cancelled || Routine::Handle::from_promise(*r).done())) {
            --r->owner->routineCount_;
            routines_[i] = nullptr;
            Routine::Handle::from_promise(*r).destroy();
        }
    }
    routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
}

void Scheduler::StopRoutine(Behaviour* owner, RoutineId id) {
    if (!id || !owner->routineCount_) return;
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i] && routines_[i]->owner == owner && routines_[i]->id == id.value)
            CancelRoutine(i);
}

void Scheduler::StopRoutines(Behaviour* owner) {
    if (!owner->routineCount_) return;
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i] && routines_[i]->owner == owner) CancelRoutine(i);
}

// Leaves out finished routines that await compaction, which the owners' routineCount_ still
// includes.
size_t Scheduler::RunningRoutineCount() const {
    size_t n = 0;
    for (auto* r : routines_)
        if (r && !r->cancelled && !Routine::Handle::from_promise(*r).done()) ++n;
    return n;
}

// ---- delayed calls ----

void Scheduler::AddInvoke(Behaviour* owner, int method, float delay, float repeat) {
    // Due times are in game time, and even a delay of 0 waits for a RunInvokes pass.
    invokes_.push_back({owner, method, time_.time + delay, repeat, false});
    ++owner->invokeCount_;
}

void Scheduler::CancelInvokes(Behaviour* owner, int method) {
    for (auto& inv : invokes_) {
        if (!inv.dead && inv.owner == owner && (method < 0 || inv.method == method)) {
            inv.dead = true;
            --owner->invokeCount_;
        }
    }
}

bool Scheduler::HasInvoke(const Behaviour* owner, int method) const {
    for (const auto& inv : invokes_)
        if (!inv.dead && inv.owner == owner && inv.method == method) return true;
    return false;
}

void Scheduler::RunInvokes() {
    // Calls made by the calls run here come after them and wait for the
    // next pass.
    const size_t n = invokes_.size();
    // A call cancelled behind the loop's index is not noticed here; a later pass or Compact drops
    // it.
    bool anyDead = false;
    for (size_t i = 0; i < n; ++i) {
        Invocation& inv = invokes_[i];
        if (inv.dead || time_.time + 1e-6 < inv.when) {
            anyDead |= inv.dead;
            continue;
        }
        // Copied out because the method may add calls and move the list, after which inv would
        // dangle.
        Behaviour* b = inv.owner;
        const int method = inv.method;
        if (inv.repeat > 0) {
            // Counted from the due time, not from now, so repeats do not drift: due at 2.0 with
            // repeat 0.5 and run at 2.1, the next is due at 2.5. A call that has fallen behind
            // catches up by one per pass.
            inv.when += inv.repeat;
        } else {
            // Spent before the method runs, so it can schedule itself anew. If the owner is
            // inactive the call is lost, not postponed.
            inv.dead = true;
            --b->invokeCount_;
            anyDead = true;
        }
        // Delayed calls reach only objects still in play.
        if (b->gameObject()->activeInHierarchy()) b->Type().Methods(*b).At(method).invoke(*b, {});
    }
    if (anyDead) DropDeadInvokes();
}

void Scheduler::DropDeadInvokes() {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const Invocation& i) { return i.dead; }),
                   invokes_.end());
}

}  // namespace pg
