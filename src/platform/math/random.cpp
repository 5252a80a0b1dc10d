/*
 * Draws numbers and points from the one engine_, so each draw shifts the results of those after
 * it.
 */
#include "platform/math/random.h"

namespace platform {

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // 24 random bits give every float step in [0, 1] with both ends reachable.
    const uint64_t bits = engine_() >> 40;
    const float unit = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * unit;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both its ends, hence max - 1.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine_);
}

Vector3 Random::InsideUnitSphere() {
    // Points outside the sphere are redrawn, which keeps the density even but makes the number of
    // draws vary.
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace platform
