#pragma once

#include "platform/math/types.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

// A query hit. The pointers stay valid until the collider is destroyed; keep a Ref<Collider> across frames.
struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;  // along the ray or sweep, metres
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;

    Transform* transform() const;
};

}  // namespace platform
