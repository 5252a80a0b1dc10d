#include "platform/vehicle/braking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr float kKmh = 3.6f;
constexpr float kFirmBrake = 0.25f;  // the least pedal once the car is too fast for what is ahead
constexpr float kFullBrakeAt = 8;    // km/h too fast at which the pedal is fully down
constexpr float kSlowest = 1;        // m/s: the pace below which a stopped car is taken to creep on

}  // namespace

float Braking::SpeedToStopWithin(float gap, float deceleration) {
    if (!(gap > 0) || !(deceleration > 0)) return 0;
    return std::sqrt(2 * deceleration * gap) * kKmh;
}

float Braking::BlockingDistance(const PathObstacle& o, float speed, float corridor, float foresight) {
    const float near = std::max(o.along - o.alongHalf, 0.0f);
    const float reach = corridor + o.lateralHalf;  // centre lines closer than this: the bodies overlap
    if (std::abs(o.lateral) < reach) return near;
    if (!(foresight > 0) || o.lateralSpeed * o.lateral >= 0) return std::numeric_limits<float>::infinity();
    // Moving towards the path: where it will be when the car's front gets to it (or after `foresight`).
    const float seconds = std::min(near / std::max(speed, kSlowest), foresight);
    const float later = o.lateral + o.lateralSpeed * seconds;
    // Into the corridor, or across it and out on the other side within that time: either way in the way.
    const bool into = std::abs(later) < reach || later * o.lateral < 0;
    return into ? near : std::numeric_limits<float>::infinity();
}

float Braking::PedalFor(float speed, float target) {
    if (!(speed > target)) return 0;
    return std::clamp((speed - target) / kFullBrakeAt, kFirmBrake, 1.0f);
}

}  // namespace platform
