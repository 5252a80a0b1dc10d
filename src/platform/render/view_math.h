#pragma once

#include "platform/math/types.h"

namespace platform {

// The world is left-handed (+X right, +Y up, +Z forward), and so are view space and the projection: a camera
// looking along +Z sees +X on the right of the screen. Depth maps to -1..1 as OpenGL expects.
Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation);
// fieldOfView: vertical, degrees.
Matrix4 PerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane);
// An orthographic box around a directional light's view (shadow maps).
Matrix4 OrthographicMatrix(float halfWidth, float halfHeight, float nearPlane, float farPlane);

}  // namespace platform
