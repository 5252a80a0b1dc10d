#include "platform/vehicle/pursuit_steering.h"

#include "platform/scene/transform.h"
#include "platform/vehicle/vehicle_controller.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

float PursuitSteering(const VehicleController& car, const Vector3& target) {
    // Measured at the car's own height, so a target up a slope or on a kerb does not bend the arc.
    const Vector3 local =
        car.transform().InverseTransformPoint(Vector3(target.x, car.transform().position().y, target.z));
    const float alpha = std::atan2(local.x, local.z);
    if (local.z < 0) return alpha > 0 ? 1.0f : -1.0f;
    const float reach = std::max(std::sqrt(local.x * local.x + local.z * local.z), 1.0f);
    const float wheelAngle = glm::degrees(std::atan(2 * car.wheelBase * std::sin(alpha) / reach));
    const float top = std::max(car.topSpeed, 1.0f);
    const float lock = car.maxSteerAngle *
                       (1 - (1 - car.highSpeedSteer) * std::clamp(std::abs(car.speed()) / top, 0.0f, 1.0f));
    return lock > 0 ? std::clamp(wheelAngle / lock, -1.0f, 1.0f) : 0;
}

}  // namespace platform
