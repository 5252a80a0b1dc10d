#pragma once

#include "platform/math/types.h"

namespace platform {

class Collider;

// One point of a contact, as seen by the receiver of the notification: `point` lies on the other collider's
// surface and `normal` points out of the other collider towards this one (a bullet hole goes at
// point + 0.025 * normal, facing along the normal).
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
    float separation = 0;  // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace platform
