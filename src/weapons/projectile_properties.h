#pragma once

#include "platform/math/types.h"

namespace game {

// What the trajectory predictor needs to know about a throw.
struct ProjectileProperties {
    platform::Vector3 direction{0, 0, 1};  // unit launch direction
    platform::Vector3 initialPosition{0, 0, 0};
    float initialSpeed = 0;  // the launch impulse
    float mass = 1;          // kg
    float drag = 0;          // the body's linear drag, per second
};

}  // namespace game
