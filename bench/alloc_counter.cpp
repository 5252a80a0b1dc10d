#include "alloc_counter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> bulletAllocations{0};

// Bullet takes its memory through an allocator of its own (shapes, bodies, its arrays and pair cache), which
// operator new never sees: counted apart, from before the first Bullet object is made.
void* CountedBulletAlloc(size_t size) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedBulletFree(void* p) {
    std::free(p);
}
[[maybe_unused]] const bool bulletCounted =
    (btAlignedAllocSetCustom(&CountedBulletAlloc, &CountedBulletFree), true);
}  // namespace

namespace bench {
uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
uint64_t BulletAllocationCount() {
    return bulletAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
