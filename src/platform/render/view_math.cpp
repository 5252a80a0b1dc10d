#include "platform/render/view_math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
    // The inverse of the camera's own placement: rotate the world back, then move the camera to the origin.
    Matrix4 inverseRotation = glm::mat4_cast(glm::conjugate(rotation));
    return glm::translate(inverseRotation, -position);
}

Matrix4 PerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

Matrix4 OrthographicMatrix(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
}

}  // namespace platform
