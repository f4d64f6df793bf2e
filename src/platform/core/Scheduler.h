#pragma once
// Timed routines and delayed calls of behaviours, resumed at the Engine's
// frame steps (Engine.h gives the order). Routines resume in the order they
// were started, delayed calls in the order they were made; a routine or call
// cancelled while others resume is skipped, and its record is freed once no
// routine is running. The lists are reserved up front, so steady play does
// not allocate here.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace pg {

class Behaviour;
struct TimeState;

class Scheduler {
  public:
    explicit Scheduler(const TimeState& time);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a routine at once: it runs to its first wait inside this call.
    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(Behaviour* owner, RoutineId id);
    void StopRoutines(Behaviour* owner);
    // Resumes every routine whose wait of this kind is over.
    void ResumeRoutines(WaitKind kind);
    size_t RunningRoutineCount() const;
    // The counter a wait of this kind is compared against.
    uint64_t PassCount(WaitKind kind) const;

    // Delayed calls of the owner's method (an index into its MethodTable).
    void AddInvoke(Behaviour* owner, int method, float delay, float repeat);
    void CancelInvokes(Behaviour* owner, int method);  // -1: all
    bool HasInvoke(const Behaviour* owner, int method) const;
    // Calls what is due; a call reaches only an owner still in play.
    void RunInvokes();

    // Frees the records of ended routines and cancelled calls; the Engine
    // calls it once the frame's destroyed objects are gone.
    void Compact();
    // Destroys every routine left, owners or not (the engine is going).
    void DestroyAll();

  private:
    struct Invocation {
        Behaviour* owner;
        int method;
        double when;
        float repeat;
        bool dead;
    };

    void ResumeOne(Routine::promise_type* r);
    void CancelRoutine(size_t index);
    void CompactRoutines();
    void DropDeadInvokes();

    const TimeState& time_;
    std::vector<Routine::promise_type*> routines_;
    std::vector<Invocation> invokes_;
    uint32_t nextRoutineId_ = 1;
    uint64_t fixedPass_ = 0;
    uint64_t endPass_ = 0;
    int resumeDepth_ = 0;
    bool routinesDirty_ = false;
};

}  // namespace pg
