#pragma once

#include "platform/math/types.h"

namespace platform {

// World axes: +Y up, +Z forward, +X right. Euler angles (degrees) apply roll (Z), then pitch (X), then yaw
// (Y): q = yaw * pitch * roll. Positive pitch looks down, positive yaw turns right.
Quaternion QuaternionFromEuler(const Vector3& degrees);
// Angles in 0..360, the pitch kept within -90..90 before wrapping (so 350 reads as a 10 degree look up).
Vector3 EulerFromQuaternion(const Quaternion& q);
// Rotation whose +Z points along `forward` with +Y as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
// Wraps any angle into 0..360.
float WrapDegrees360(float degrees);
// Wraps any angle into -180..180.
float WrapDegrees180(float degrees);

constexpr Vector3 kForward{0, 0, 1};
constexpr Vector3 kUp{0, 1, 0};
constexpr Vector3 kRight{1, 0, 0};

}  // namespace platform
