#pragma once
// Counts heap allocations, for benchmarks, the simulator and tests that
// check steady play allocates nothing. Linking this library replaces the
// global operator new and delete.
#include <cstdint>

namespace pg {
// The allocations made so far by the calling thread (so by its engine).
int64_t HeapAllocations();

// While on, every allocation of the calling thread writes its call stack to
// standard error, so a stray allocation in steady play can be found. Slow;
// for investigation.
void TraceAllocations(bool on);
}  // namespace pg
