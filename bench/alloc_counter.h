#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by this process so far through operator new (counted in the benchmark binary).
uint64_t AllocationCount();
// Those made through Bullet's own allocator, which operator new does not see.
uint64_t BulletAllocationCount();

}  // namespace bench
