#include "platform/math/rotation.h"

#include <cmath>

namespace platform {

Quaternion QuaternionFromEuler(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion yaw = glm::angleAxis(r.y, kUp);
    const Quaternion pitch = glm::angleAxis(r.x, kRight);
    const Quaternion roll = glm::angleAxis(r.z, kForward);
    return glm::normalize(yaw * pitch * roll);
}

float WrapDegrees360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

float WrapDegrees180(float degrees) {
    float d = WrapDegrees360(degrees);
    return d > 180.0f ? d - 360.0f : d;
}

Vector3 EulerFromQuaternion(const Quaternion& q) {
    // R = Ry * Rx * Rz; with m[col][row] (glm is column-major):
    // R(1,2) = -sin(pitch), R(0,2) = sin(yaw)cos(pitch), R(2,2) = cos(yaw)cos(pitch),
    // R(1,0) = cos(pitch)sin(roll), R(1,1) = cos(pitch)cos(roll).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    const float sinPitch = glm::clamp(-R(1, 2), -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(R(0, 2), R(2, 2));
        roll = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so put it all in yaw.
        roll = 0;
        yaw = std::atan2(-R(2, 0), R(0, 0));
    }
    return {WrapDegrees360(glm::degrees(pitch)), WrapDegrees360(glm::degrees(yaw)),
            WrapDegrees360(glm::degrees(roll))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, -1) * (f.y > 0 ? 1.0f : -1.0f), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace platform
