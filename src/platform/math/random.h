#pragma once

#include "platform/math/types.h"

#include <cstdint>
#include <random>

namespace platform {

// The engine's one random source, so a run with a fixed seed repeats every draw.
class Random {
  public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // Uniform in [min, max] (both ends included).
    float Range(float min, float max);
    // Uniform in [min, max) (max excluded); min when max <= min.
    int Range(int min, int max);
    // Uniform in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();

  private:
    std::mt19937_64 engine_;
};

}  // namespace platform
