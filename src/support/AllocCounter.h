#pragma once
// Counts heap allocations of the whole program, for benchmarks, the
// simulator and tests that check steady play allocates nothing. Linking this
// library replaces the global operator new and delete.
#include <cstdint>

namespace pg {
int64_t HeapAllocations();

// While on, every allocation writes its call stack to standard error, so a
// stray allocation in steady play can be found. Slow; for investigation.
void TraceAllocations(bool on);
}  // namespace pg
