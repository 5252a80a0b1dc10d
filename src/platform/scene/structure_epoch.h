#pragma once

#include <cstdint>

namespace platform {

// Moves whenever an attached object's parent, layer or local scale changes, so the physics world re-reads
// its colliders' ancestry, layers and world scales only then, not at every step for every collider. One
// count for the process: a change in one engine only costs another engine one full look.
class StructureEpoch {
  public:
    static uint64_t Current() { return count_; }
    static void Note() { ++count_; }

  private:
    static inline uint64_t count_ = 0;
};

}  // namespace platform
