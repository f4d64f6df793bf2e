#pragma once
// Counts allocations SDL and its libraries make through SDL's allocator, for
// benchmarks and the simulator (operator new does not see them).
#include <cstdint>

namespace pg {
// Must be called before SDL allocates anything; false when it is too late.
bool CountSdlAllocations();
int64_t SdlAllocations();
}  // namespace pg
