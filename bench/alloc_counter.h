#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by this process so far (operator new is counted in the benchmark binary).
uint64_t AllocationCount();

}  // namespace bench
