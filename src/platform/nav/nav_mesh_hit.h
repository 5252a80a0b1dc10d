#pragma once

#include "platform/math/types.h"

namespace platform {

// A point found on the navigation mesh.
struct NavMeshHit {
    Vector3 position{0, 0, 0};  // on the mesh surface
    float distance = 0;         // metres from the queried point
};

}  // namespace platform
