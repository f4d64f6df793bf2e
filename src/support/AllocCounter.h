#pragma once
// Counts heap allocations of the whole program, for benchmarks, the
// simulator and tests that check steady play allocates nothing. Linking this
// library replaces the global operator new and delete.
#include <cstdint>

namespace pg {
int64_t HeapAllocations();
}  // namespace pg
