#pragma once

#include "platform/math/types.h"

#include <vector>

namespace platform {

enum class NavMeshPathStatus {
    Complete,  // the path reaches the target (its point on the mesh)
    Partial,   // the target cannot be reached; the path ends at the reachable point nearest to it
    Invalid,   // no path: the start is off the mesh, the target is nowhere near it, or there is no mesh
};

// A path over the navigation mesh: the corners to walk through, the start first and the end last.
struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vector3> corners;

    void Clear() {
        status = NavMeshPathStatus::Invalid;
        corners.clear();
    }
    // Metres along the corners.
    float Length() const {
        float length = 0;
        for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
        return length;
    }
};

}  // namespace platform
