/*
 * Holds the pure arithmetic of the suspicion reading: distance to level, level to colour, and
 * level to band.
 */
#include "missions/suspicion_meter.h"

#include <algorithm>

namespace game::suspicion_meter {

float Level(float distance, float minDistance, float maxDistance) {
    if (maxDistance == minDistance) return 0;
    // With limits 5 and 25, a distance of 20 gives -5 / -20 = 0.25.
    return std::clamp((distance - maxDistance) / (minDistance - maxDistance), 0.0f, 1.0f);
}

platform::Gradient MakeGradient() {
    const platform::Color red{1, 0, 0, 1};
    const platform::Color yellow{1, 235 / 255.0f, 4 / 255.0f, 1};
    const platform::Color green{0, 1, 0, 1};
    platform::Gradient g;
    g.SetKeys({{red, 0}, {yellow, 0.25f}, {green, 0.5f}, {yellow, 0.75f}, {red, 1}}, {{1, 0}, {1, 1}});
    return g;
}

Band BandOf(float level) {
    // The negated test also sends a NaN to Danger. Exactly 0.25 and 0.75 count as Safe.
    if (!(level > 0) || level >= 1) return Band::Danger;
    if (level < 0.25f || level > 0.75f) return Band::Warning;
    return Band::Safe;
}

}  // namespace game::suspicion_meter
