#pragma once

#include "platform/math/types.h"

namespace platform {

class VehicleController;

// The steering input (-1 left .. 1 right) that drives `car` towards `target` by pure pursuit: the front-wheel
// angle whose arc passes through the target, as a share of the lock the car has at its speed; full lock
// towards a target behind. Traffic on its route and a hunter chasing the player steer alike.
float PursuitSteering(const VehicleController& car, const Vector3& target);

}  // namespace platform
